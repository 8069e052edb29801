// The dress-up template built for the browser (./dev web templates/dressup, into build/web-dressup):
// any content folder plays in a page, with its icon drawn from its own title art. The player
// puts on a hat, colours it and goes on: the end screen shows the figure as dressed.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launchBrowser, watchPage } from "./lib/browser.mjs";
import { decodePng } from "./lib/images.mjs";
import { ROOT } from "./lib/native.mjs";
import { serveBuild } from "./lib/servers.mjs";

const BUILD = process.env.WEB_TEMPLATE_BUILD || join(ROOT, "build", "web-dressup");
const STAGE = { width: 800, height: 600 };
const TICK_MS = 1000 / 30;

// The template's places (templates/dressup/library.json), in stage pixels.
const NEXT_ON_TITLE = { x: 400, y: 400 };
const TOP_HAT_BUTTON = { x: 85, y: 135 };
const BLUE_BUTTON = { x: 225, y: 265 };
const NEXT_ON_DRESSUP = { x: 720, y: 550 };
// The top hat's band on the end screen's figure, and its colour after the blue button.
const HAT_BAND_AT_END = { x: 400, y: 172 };
const BLUE = [0x4b, 0x8b, 0xe8];

describe("a template's game in Chromium", () => {
  let server, browser;
  before(async () => {
    assert.ok(existsSync(join(BUILD, "index.html")), `no browser build of the template in ${BUILD} (./dev web templates/dressup)`);
    server = await serveBuild(BUILD);
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  it("has the icons and plays from the title to the end screen with the figure as dressed", { timeout: 120000 }, async () => {
    const manifest = JSON.parse(readFileSync(join(BUILD, "manifest.webmanifest"), "utf8"));
    assert.equal(manifest.name, "My Dress-up");
    for (const icon of manifest.icons) assert.ok(existsSync(join(BUILD, icon.src)), icon.src);

    const page = await browser.newPage({ viewport: STAGE, deviceScaleFactor: 1 });
    const faults = watchPage(page);
    await page.goto(server.url);
    await page.waitForFunction(() => window.dressup?.ready === true, null, { timeout: 30000 });
    const frames = () => page.evaluate(() => window.dressup.frames);
    const wait = async (ticks) => {
      const target = (await frames()) + ticks;
      await page.waitForFunction((t) => window.dressup.frames >= t, target, { timeout: Math.max(20000, 20 * ticks * TICK_MS), polling: "raf" });
    };
    const box = await page.locator("canvas").first().boundingBox();
    const scale = Math.min(box.width / STAGE.width, box.height / STAGE.height);
    const click = async (p) => {
      await page.mouse.click(box.x + (box.width - STAGE.width * scale) / 2 + p.x * scale, box.y + (box.height - STAGE.height * scale) / 2 + p.y * scale);
      await wait(2);
    };

    await wait(5);
    await click(NEXT_ON_TITLE);
    await wait(60);
    await click(TOP_HAT_BUTTON);
    await click(BLUE_BUTTON);
    await click(NEXT_ON_DRESSUP);
    await wait(60);
    const png = decodePng(await page.locator("canvas").first().screenshot());
    const ratio = Math.round(png.width / box.width) || 1;
    const at = ((Math.round(HAT_BAND_AT_END.y * scale) * ratio) * png.width + Math.round(HAT_BAND_AT_END.x * scale) * ratio) * 4;
    const seen = [png.data[at], png.data[at + 1], png.data[at + 2]];
    const near = seen.every((c, i) => Math.abs(c - BLUE[i]) <= 24);
    assert.ok(near, `the hat band on the end screen is rgb(${seen}), not the blue chosen`);
    assert.deepEqual(faults, [], "nothing on the page failed");
  });
});
