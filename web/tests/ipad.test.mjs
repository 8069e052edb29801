// Tablets. iPadOS Safari sends a desktop's user agent: the page chooses how a picture is kept by
// what the browser can do (a touch screen that shares files gets the picture and the share sheet,
// a browser that cannot download gets the picture to keep, everything else downloads), in
// Chromium made to look like each. A hidden tab (a child switching apps) pauses the game and its
// sound, and showing it again goes on where it was: in Firefox, whose background tabs are hidden
// even headless (Chromium's never are).
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launchBrowser } from "./lib/browser.mjs";
import { launchFirefox } from "./lib/drivers.mjs";
import { STAGE } from "./lib/game.mjs";
import { pressNamed } from "./lib/presses.mjs";
import { serveBuild } from "./lib/servers.mjs";
import { webBuild } from "./lib/setup.mjs";

// A desktop Safari's user agent, which an iPad's browsers send too.
const DESKTOP_SAFARI = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Safari/605.1.15";

const SAVERS = [
  {
    name: "an iPad (touch points, files shared)", keeps: "share",
    init: () => {
      Object.defineProperty(Navigator.prototype, "maxTouchPoints", { get: () => 5 });
      navigator.canShare = (data) => Boolean(data?.files?.length);
      navigator.share = (data) => { window.shared = data.files.map((f) => `${f.name} ${f.type} ${f.size}`); return Promise.resolve(); };
    },
  },
  { name: "a Mac (no touch)", keeps: "download", init: () => { navigator.canShare = () => true; navigator.share = () => Promise.resolve(); } },
  { name: "a browser that cannot download", keeps: "picture", init: () => { delete HTMLAnchorElement.prototype.download; } },
];

describe("keeping the picture", () => {
  let browser, server;
  before(async () => {
    browser = await launchBrowser();
    server = await serveBuild(webBuild());
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  for (const s of SAVERS) {
    it(`on ${s.name}: ${s.keeps}`, { timeout: 60000 }, async () => {
      const context = await browser.newContext({ viewport: STAGE, userAgent: DESKTOP_SAFARI, serviceWorkers: "block", acceptDownloads: true });
      await context.addInitScript(s.init);
      const page = await context.newPage();
      try {
        await page.goto(server.url);
        await page.waitForFunction(() => window.dressup?.ready, null, { timeout: 30000 });
        const downloaded = page.waitForEvent("download", { timeout: 3000 }).then((d) => d.suggestedFilename(), () => null);
        // The page's saving, given a picture as the program gives it.
        await page.evaluate(() => window.dressupPage.save(new Uint8Array([0xff, 0xd8, 0xff, 0xd9]), "baby_fashion_party.jpg", "image/jpeg"));
        const overlay = await page.evaluate(() => ({ shown: document.querySelector("#picture.shown") !== null, share: !document.querySelector("#picture .share").hidden }));
        const got = { download: await downloaded, ...overlay };
        if (s.keeps === "download") assert.deepEqual(got, { download: "baby_fashion_party.jpg", shown: false, share: false });
        if (s.keeps === "picture") assert.deepEqual(got, { download: null, shown: true, share: false });
        if (s.keeps === "share") {
          assert.deepEqual(got, { download: null, shown: true, share: true });
          await page.click("#picture .share");
          assert.deepEqual(await page.evaluate(() => window.shared), ["baby_fashion_party.jpg image/jpeg 4"]);
        }
      } finally {
        await context.close();
      }
    });
  }
});

describe("a hidden tab, in Firefox", () => {
  let browser, server;
  before(async () => {
    browser = await launchFirefox();
    server = await serveBuild(webBuild());
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  it("pauses the game and its sound while hidden and goes on where it was", { timeout: 120000 }, async () => {
    const game = await browser.newPage({ viewport: STAGE });
    const page = game.raw;
    try {
      await game.goto(server.url);
      await pressNamed(game, "play_button", 60);
      const shown = await page.evaluate(() => ({ frames: window.dressup.frames, audio: window.dressup.audio }));
      const other = await browser.newPage({ viewport: STAGE });
      await other.raw.bringToFront();
      await new Promise((r) => setTimeout(r, 2000));
      const hidden = await page.evaluate(() => ({ hidden: document.hidden, frames: window.dressup.frames, audio: window.dressup.audio }));
      await page.bringToFront();
      await new Promise((r) => setTimeout(r, 1000));
      const back = await page.evaluate(() => ({ hidden: document.hidden, frames: window.dressup.frames, audio: window.dressup.audio, title: window.dressup.locate("next_button") !== null }));
      await other.close();
      const problems = [];
      if (!hidden.hidden) problems.push("the tab was never hidden");
      // A hidden tab's repaints stop (Firefox may still give one a second): the game waits.
      if (hidden.frames - shown.frames > 4) problems.push(`the game ran on while hidden: ${shown.frames} -> ${hidden.frames} ticks in 2 s`);
      if (!["suspended", "unavailable"].includes(hidden.audio)) problems.push(`the sound was '${hidden.audio}' while hidden`);
      if (back.hidden) problems.push("the tab did not come back");
      // Back: it goes on from where it was, a second's ticks later, not the hidden time's too.
      const ran = back.frames - hidden.frames;
      if (ran < 10 || ran > 50) problems.push(`${ran} ticks in the second after coming back (from ${hidden.frames})`);
      if (!back.title) problems.push("the title is gone after coming back");
      if (shown.audio === "playing" && back.audio !== "playing") problems.push(`the sound is '${back.audio}' after coming back`);
      assert.deepEqual(problems, []);
    } finally {
      await game.close();
    }
  });
});
