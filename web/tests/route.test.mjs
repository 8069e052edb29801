// The route in Chromium, once with mouse and keyboard and once with taps on a touch screen:
// each still point looks like the desktop program's picture of it, the save downloads the same
// picture, and nothing on the page fails.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { watchPage } from "./lib/browser.mjs";
import { GamePage, STAGE } from "./lib/game.mjs";
import { playNative, SEED } from "./lib/native.mjs";
import { playRoute } from "./lib/play.mjs";
import { routeFor } from "./lib/route.mjs";
import { checkDownload, servedBuildAndBrowser, workDir } from "./lib/setup.mjs";

// The touch screen is a tablet's: 1024 x 768 at twice the pixels. The page composites with
// WebGL2 where it can; with ?gpu=off it keeps to the 2D canvas, as without WebGL2.
const INPUTS = [
  { name: "mouse and keyboard", label: "mouse", options: { viewport: STAGE, deviceScaleFactor: 1 }, mode: "webgl2" },
  { name: "touch", label: "touch", options: { viewport: STAGE, deviceScaleFactor: 2, hasTouch: true, isMobile: true }, touch: true, mode: "webgl2" },
  { name: "mouse and keyboard on the 2D canvas", label: "mouse-canvas", options: { viewport: STAGE, deviceScaleFactor: 1 }, query: "&gpu=off", mode: "canvas" },
];

describe("the route in Chromium", () => {
  const env = servedBuildAndBrowser();

  for (const input of INPUTS) {
    it(`plays with ${input.name} like the desktop program`, { timeout: 300000 }, async () => {
      const route = routeFor({ tiles: input.touch });
      const desktop = playNative(route, workDir(`desktop-${input.label}`));
      const context = await env.browser.newContext(input.options);
      const page = await context.newPage();
      const faults = watchPage(page);
      const game = new GamePage(page, { touch: input.touch });
      const label = input.label;
      try {
        await game.open(`${env.server.url}?seed=${SEED}${input.query || ""}`);
        const { mismatches, download } = await playRoute(game, route, desktop, label);
        // Everything is checked before the test says what failed, so one run shows every fault.
        const problems = [...mismatches, ...game.layoutFaults, ...faults];
        const mode = await page.evaluate(() => window.dressup.gpu?.mode);
        if (mode !== input.mode) problems.push(`the page composited on '${mode}', not '${input.mode}'`);
        // Art and text are shown from the canvases they were drawn on, not from pixels read back.
        const gpu = await page.evaluate(() => ({ ...window.dressup.gpu }));
        if (mode === "webgl2" && !(gpu.canvasUploads > 0)) problems.push(`no texture came from a kept canvas: ${JSON.stringify(gpu)}`);
        // Browsers start sound only after a gesture: the first press must have started it.
        const audio = await page.evaluate(() => window.dressup.audio);
        if (audio !== "playing") problems.push(`the sound is '${audio}' after the presses, not playing`);
        problems.push(...(await checkDownload(download, desktop, label)));
        assert.deepEqual(problems, [], "what differs from the desktop program or failed on the page");
      } finally {
        await context.close();
      }
    });
  }
});
