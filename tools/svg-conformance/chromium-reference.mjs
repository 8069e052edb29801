// Draws SVG files as Chromium does, the independent reference of the per-feature cases:
//
//   node tools/svg-conformance/chromium-reference.mjs OUT.png=FILE.svg ...
//
// Each file is opened as a page of its own at its root's width and height (whole pixels), on a
// transparent background, and kept as a PNG of that size.
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { launchBrowser } from "../../web/tests/lib/browser.mjs";

// The root's own size in pixels; the cases give it in user units.
function rootSize(svgText) {
  const root = svgText.match(/<svg\b[^>]*>/);
  const length = (name) => {
    const m = root && root[0].match(new RegExp(`\\s${name}\\s*=\\s*["']\\s*([0-9.]+)(px)?\\s*["']`));
    return m ? Math.ceil(parseFloat(m[1])) : 0;
  };
  return { width: length("width"), height: length("height") };
}

const browser = await launchBrowser();
let failed = 0;
try {
  const page = await browser.newPage({ deviceScaleFactor: 1 });
  for (const pair of process.argv.slice(2)) {
    const at = pair.indexOf("=");
    const out = pair.slice(0, at), svg = pair.slice(at + 1);
    const { width, height } = rootSize(readFileSync(svg, "utf8"));
    if (!width || !height) {
      console.error(`${svg}: the root needs a width and height in pixels`);
      ++failed;
      continue;
    }
    await page.setViewportSize({ width, height });
    await page.goto(pathToFileURL(svg).href);
    await page.screenshot({ path: out, omitBackground: true, clip: { x: 0, y: 0, width, height } });
  }
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
