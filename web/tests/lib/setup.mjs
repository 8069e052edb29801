// What every browser test file shares: where the build is, the desktop program's pictures of the
// route, and where comparison pictures of a failure go.
import { existsSync, mkdirSync, mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { after, before } from "node:test";
import { join } from "node:path";
import { BLOCK, compareImages, summarise, writeComparison } from "./images.mjs";
import { decodeJpeg, isJpeg, readImage } from "./images.mjs";
import { ROOT } from "./native.mjs";
import { launchBrowser } from "./browser.mjs";
import { SHOT_TICKS, shotFile } from "./route.mjs";
import { serveBuild } from "./servers.mjs";

export function webBuild() {
  const dir = process.env.WEB_BUILD || join(ROOT, "build", "web");
  if (!existsSync(join(dir, "index.html"))) throw new Error(`no web build in ${dir} (./dev web makes it)`);
  return dir;
}

export function workDir(name) {
  return mkdtempSync(join(tmpdir(), `dressup-${name}-`));
}

export function resultsDir() {
  const dir = process.env.WEB_TEST_RESULTS || join(ROOT, "build", "web-test-results");
  mkdirSync(dir, { recursive: true });
  return dir;
}

// The bounds a browser picture may differ from the desktop's by (channel levels, 0..255). Measured
// on this game: Canvas 2D against cairo and pango, at the closest tick, stays under 15 in every
// block and 0.7 on the mean; a piece missing (an item not worn) moves a block by about 100 and the
// mean by 2.5, a line of text set 4 pixels off moves its block by about 50. A letter changed within
// a word (about 11) is below these bounds.
export const PICTURE_TOLERANCE = { mean: 2, worstBlock: 32 };

// Compares with the closest of the candidates; on failure leaves the pair in resultsDir() unless
// the failure is the one expected.
export function closestMatch(actual, candidates, label, { keepFailure = true } = {}) {
  let best = null;
  for (const c of candidates) {
    const r = { ...compareImages(actual, c.image), candidate: c };
    if (!best || r.worstBlock < best.worstBlock) best = r;
  }
  const ok = best.mean <= PICTURE_TOLERANCE.mean && best.worstBlock <= PICTURE_TOLERANCE.worstBlock;
  if (!ok && keepFailure) writeComparison(join(resultsDir(), `${label}.png`), actual, best.candidate.image);
  return {
    ok,
    message: `${label}: ${summarise(best)} against ${best.candidate.name} ` +
      `(bounds: mean ${PICTURE_TOLERANCE.mean}, ${BLOCK}-pixel block ${PICTURE_TOLERANCE.worstBlock})` +
      (ok || !keepFailure ? "" : `; browser | desktop | difference in ${join(resultsDir(), `${label}.png`)}`),
  };
}

// The desktop's pictures of a point at the ticks the browser's picture may show (`late`, from
// GamePage.shot), a tick either side.
export function desktopShots(dir, name, late) {
  const ticks = SHOT_TICKS.filter((t) => t >= late[0] - 1 && t <= late[1] + 1);
  const chosen = ticks.length ? ticks : [late[0] < SHOT_TICKS[0] ? SHOT_TICKS[0] : SHOT_TICKS.at(-1)];
  return chosen.map((t) => ({ name: `the desktop's ${name} at tick ${t >= 0 ? "+" : ""}${t}`, image: readImage(shotFile(dir, name, t)) }));
}

// The build served on 127.0.0.1 and one Chromium, for the tests of the calling suite: their
// `server` and `browser` are there once the suite's own before hooks run.
export function servedBuildAndBrowser() {
  const env = {};
  before(async () => {
    env.server = await serveBuild(webBuild());
    env.browser = await launchBrowser();
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.stop();
  });
  return env;
}

// The saved picture: offered under the desktop's file name, a 1024 x 768 JPEG showing what the
// desktop's does.
export async function checkDownload(download, desktop, label) {
  if (!download) return ["no download arrived"];
  const problems = [];
  if (download.suggestedFilename() !== desktop.savedName) {
    problems.push(`the picture is offered as '${download.suggestedFilename()}', the desktop saves '${desktop.savedName}'`);
  }
  const bytes = readFileSync(await download.path());
  if (!isJpeg(bytes)) return [...problems, "the download is no JPEG"];
  const picture = decodeJpeg(bytes);
  if (picture.width !== 1024 || picture.height !== 768) return [...problems, `the picture is ${picture.width} x ${picture.height}, not 1024 x 768`];
  const saved = closestMatch(picture, [{ name: "the desktop's saved picture", image: readImage(desktop.savedPath) }], `${label}-saved`);
  return saved.ok ? problems : [...problems, saved.message];
}
