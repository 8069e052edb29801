// Leaving the page (the back button, a link, a reload) asks first only when a name or a look the
// player made would be lost: not on the title, not on a story with no letter (yet, or any more), not
// on a dress-up where nothing was put on; yes once a letter is typed or an item worn.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launchBrowser } from "./lib/browser.mjs";
import { STAGE } from "./lib/game.mjs";
import { pressNamed, toTheStory, waitTicks } from "./lib/presses.mjs";
import { serveBuild } from "./lib/servers.mjs";
import { webBuild } from "./lib/setup.mjs";

const CASES = [
  { name: "on the title, after play", asks: false, walk: (page) => pressNamed(page, "play_button", 60) },
  { name: "on the story before a letter", asks: false, walk: (page) => toTheStory(page) },
  { name: "on the story with a letter typed", asks: true, walk: async (page) => { await toTheStory(page); await page.keyboard.press("KeyM"); await waitTicks(page, 2); } },
  { name: "on the story with a letter typed and taken back", asks: false, walk: async (page) => { await toTheStory(page); await page.keyboard.press("KeyM"); await page.keyboard.press("Backspace"); await waitTicks(page, 2); } },
  { name: "on the dress-up with no name and nothing worn", asks: false, walk: async (page) => { await toTheStory(page); await pressNamed(page, "next_button", 100); } },
  { name: "on the dress-up with an item worn and no name", asks: true, walk: async (page) => { await toTheStory(page); await pressNamed(page, "next_button", 100); await pressNamed(page, "item_3_1", 10); } },
  { name: "on the dress-up with an item worn", asks: true, walk: async (page) => { await toTheStory(page); await page.keyboard.press("KeyM"); await pressNamed(page, "next_button", 100); await pressNamed(page, "item_3_1", 10); } },
];

describe("leaving the page", () => {
  let browser, server;
  before(async () => {
    browser = await launchBrowser();
    server = await serveBuild(webBuild());
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  it("asks only when a name or a look would be lost", { timeout: 240000 }, async () => {
    const wrong = [];
    for (const c of CASES) {
      const context = await browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
      const page = await context.newPage();
      const asked = [];
      page.on("dialog", (d) => { asked.push(d.type()); return d.dismiss(); });
      try {
        await page.goto(server.url);
        await c.walk(page);
        await page.evaluate(() => { window.stillHere = true; });
        await page.goto(`${server.url}?elsewhere`).catch(() => {});  // a dismissed question cancels the navigation
        const stayed = await page.evaluate(() => window.stillHere === true);
        if (c.asks !== (asked.length === 1) || c.asks !== stayed) wrong.push(`${c.name}: asked ${asked.length} times, ${stayed ? "stayed" : "left"}`);
      } finally {
        await context.close();
      }
    }
    assert.deepEqual(wrong, []);
  });
});
