// A phone in landscape, as a child holds it: the stage shown at about half size, the baby named with
// taps on the letter tiles (the backspace tile too), and the name arriving on the end screen's
// picture. Every tile is big enough for a finger there.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { describe, it } from "node:test";
import { watchPage } from "./lib/browser.mjs";
import { GamePage, STAGE } from "./lib/game.mjs";
import { decodeJpeg, readImage } from "./lib/images.mjs";
import { findVisible, playNative, readTree, SEED } from "./lib/native.mjs";
import { routeFor } from "./lib/route.mjs";
import { checkDownload, closestMatch, servedBuildAndBrowser, workDir } from "./lib/setup.mjs";

const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// The least a finger hits reliably, in CSS pixels.
const FINGER = 44;
// Tiles from all three rows, a double letter and a letter taken back: "luna".
const TAPS = ["l", "u", "n", "a", "a", "back"];
const TILES = [..."abcdefghijklmnopqrstuvwxyz"].map((l) => `key_${l}`).concat("key_back");

// The tiles (and the story's next button) smaller than a finger on this page, by the desktop
// program's display tree of the story.
function tooSmall(storyTree, cssPerStagePixel) {
  return [...TILES, "next_button"].flatMap((name) => {
    const node = findVisible(storyTree, name);
    if (!node) return [`the story shows no '${name}'`];
    const [w, h] = node.bounds.slice(2).map((v) => v * cssPerStagePixel);
    return Math.min(w, h) < FINGER ? [`'${name}' is ${w.toFixed(1)} x ${h.toFixed(1)} CSS pixels`] : [];
  });
}

describe("a phone in landscape", () => {
  const env = servedBuildAndBrowser();

  it("names the baby with taps on the letter tiles", { timeout: 300000 }, async () => {
    const route = routeFor({ tiles: true, taps: TAPS });
    const desktop = playNative(route, workDir("desktop-phone"));
    // The same taps without the backspace: a picture the browser's must not pass for.
    const otherName = playNative(routeFor({ tiles: true, taps: TAPS.slice(0, -1) }), workDir("desktop-phone-other"));
    const context = await env.browser.newContext(PHONE);
    const page = await context.newPage();
    const faults = watchPage(page);
    const game = new GamePage(page, { touch: true });
    const problems = [];
    let download = null;
    try {
      await game.open(`${env.server.url}?seed=${SEED}`);
      const box = await page.locator("canvas").first().boundingBox();
      const cssPerStagePixel = Math.min(box.width / STAGE.width, box.height / STAGE.height);
      const firstTile = route.findIndex((s) => s.click?.startsWith("key_"));
      problems.push(...tooSmall(readTree(`${desktop.dir}/step-${firstTile}.json`), cssPerStagePixel));
      for (const [i, step] of route.entries()) {
        game.step = `step ${i} ${JSON.stringify(step)}`;
        const tree = () => readTree(`${desktop.dir}/step-${i}.json`);
        if (step.wait) await game.waitTicks(step.wait);
        if (step.click) await game.press(tree(), step.click);
        if (step.save) {
          const arriving = page.waitForEvent("download", { timeout: 15000 });
          await game.press(tree(), step.save);
          download = await arriving;
        }
      }
      problems.push(...game.layoutFaults, ...faults, ...(await checkDownload(download, desktop, "phone")));
      if (download) {
        const picture = decodeJpeg(readFileSync(await download.path()));
        const other = closestMatch(picture, [{ name: "the desktop's picture of 'lunaa'", image: readImage(otherName.savedPath) }],
          "phone-other-name", { keepFailure: false });
        if (other.ok) problems.push(`the picture passes for another name too: ${other.message}`);
      }
      assert.deepEqual(problems, [], "what went wrong on the phone");
    } finally {
      await context.close();
    }
  });
});
