// Sound that cannot start, in Chromium made to look like the browsers where it cannot: the first
// press still reaches the game, the page says once that the game plays silent, and its sound state
// never claims 'playing' for a context that does not run.
// - WebKit on a page not served securely offers AudioWorkletNode but no context.audioWorklet;
// - Firefox without a sound device keeps the context suspended, whatever the page asks.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launchBrowser, watchPage } from "./lib/browser.mjs";
import { STAGE } from "./lib/game.mjs";
import { pressNamed } from "./lib/presses.mjs";
import { serveBuild } from "./lib/servers.mjs";
import { webBuild } from "./lib/setup.mjs";

const BROWSERS_WITHOUT_SOUND = [
  {
    name: "no AudioWorklet on the context (WebKit, not served securely)",
    init: () => { Object.defineProperty(BaseAudioContext.prototype, "audioWorklet", { get: () => undefined }); },
  },
  {
    name: "a context that stays suspended (Firefox without a sound device)",
    init: () => {
      const suspended = function () { return Promise.resolve(); };
      AudioContext.prototype.resume = suspended;
      const Made = AudioContext;
      window.AudioContext = class extends Made {
        constructor(...args) {
          super(...args);
          Made.prototype.suspend.call(this);
        }
      };
    },
  },
];

describe("sound that cannot start", () => {
  let browser, server;
  before(async () => {
    browser = await launchBrowser();
    server = await serveBuild(webBuild());
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  for (const kind of BROWSERS_WITHOUT_SOUND) {
    it(`${kind.name}: the first press plays on, the page says so once and plays silent`, { timeout: 90000 }, async () => {
      const context = await browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
      await context.addInitScript(kind.init);
      const page = await context.newPage();
      const faults = watchPage(page);
      const lines = [];
      page.on("console", (m) => lines.push(m.text()));
      try {
        await page.goto(server.url);
        // The first press of all is the one on play: it must take the player to the title.
        await pressNamed(page, "play_button", 60);
        const title = await page.evaluate(() => ({ next: window.dressup.locate("next_button") !== null, play: window.dressup.locate("play_button") !== null }));
        assert.deepEqual(title, { next: true, play: false }, "the press on play did not reach the game");
        await page.waitForFunction(() => window.dressup.audio !== "starting", null, { timeout: 10000 });
        await pressNamed(page, "next_button", 30);
        const said = lines.filter((l) => l.startsWith("the game plays without sound"));
        assert.equal(await page.evaluate(() => window.dressup.audio), "unavailable");
        assert.equal(said.length, 1, `the page said ${said.length} times that it plays silent: ${said.join(" | ")}`);
        assert.deepEqual(faults, []);
      } finally {
        await context.close();
      }
    });
  }
});
