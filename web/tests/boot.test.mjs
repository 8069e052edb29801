// The start of a visit, in Chromium: every file the page starts with (page.js, dressup.js,
// dressup.data, dressup.wasm, arriving.json, a font) failing each way a server or a line fails
// ends, after three tries, in one sentence a parent understands and a Try again button that
// works once the server is mended; a slow line shows the game's own loading look from the first
// paint, and its one bar hands over to the game's without going back.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launchBrowser, watchPage } from "./lib/browser.mjs";
import { serveWithFault } from "./lib/faults.mjs";
import { STAGE } from "./lib/game.mjs";
import { decodePng } from "./lib/images.mjs";
import { serveBuild } from "./lib/servers.mjs";
import { webBuild } from "./lib/setup.mjs";

// The failure's screen is the preloader's: its light pink background in a corner (not a dark page),
// the sentence over it.
function overLook(picture, fault) {
  const at = (x, y) => Array.from(picture.data.subarray((y * picture.width + x) * 4, (y * picture.width + x) * 4 + 3));
  const corner = at(5, 5);
  const problems = [];
  if (!(corner[0] > 200 && corner[1] > 180 && corner[2] > 200)) problems.push(`${fault}: the failure's corner is rgb(${corner}), not the preloader's pink`);
  return problems;
}

const SENTENCE = "The game could not be loaded: please check the internet connection and press Try again.";
const FILES = ["page.js", "dressup.js", "dressup.data", "dressup.wasm", "arriving.json", "Comfortaa-Regular.ttf"];
const FAULTS = ["404", "500", "html", "truncated", "hang"];
// A step of a fetch gives up after this long here (15 s for real).
const STALL_MS = 300;

describe("a file of the start that fails", () => {
  let browser, server;
  before(async () => {
    browser = await launchBrowser();
    server = await serveWithFault(webBuild());
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  for (const file of FILES) {
    it(`${file}: each fault ends in the sentence, and Try again plays once the server is mended`, { timeout: 240000 }, async () => {
      const problems = [];
      for (const fault of FAULTS) {
        const context = await browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
        await context.addInitScript((ms) => { window.dressupStallMs = ms; }, STALL_MS);
        const page = await context.newPage();
        server.fail(file, fault);
        try {
          await page.goto(server.url);
          const shown = await page.waitForFunction(() => document.querySelector("#fatal.shown") && {
            text: document.getElementById("fatal").innerText.trim(),
            again: document.querySelector("#fatal .again:not([hidden])") !== null,
            look: getComputedStyle(document.getElementById("loading")).display !== "none",
            bar: [...document.querySelectorAll("#loading .bar")].some((b) => getComputedStyle(b).display !== "none"),
            // The game's canvas before the program laid it out (the browser's 300 x 150 in a corner).
            strayCanvas: getComputedStyle(document.getElementById("game")).visibility !== "hidden" && !document.getElementById("game").style.width,
          }, null, { timeout: 20000 }).then((h) => h.jsonValue(), () => null);
          if (!shown) {
            problems.push(`${fault}: no sentence in 20 s (${await page.evaluate(() => JSON.stringify({ body: document.body.innerText.slice(0, 200), dressup: window.dressup }))})`);
            continue;
          }
          if (shown.text !== `${SENTENCE}\nTry again`) problems.push(`${fault}: the page says ${JSON.stringify(shown.text)}`);
          if (!shown.again) problems.push(`${fault}: no Try again button`);
          if (!shown.look) problems.push(`${fault}: the sentence is not over the game's loading look`);
          if (shown.bar) problems.push(`${fault}: the loading bar still shows under the sentence`);
          problems.push(...overLook(decodePng(await page.screenshot()), fault));
          if (shown.strayCanvas) problems.push(`${fault}: the canvas shows in a corner, not yet laid out, under the sentence`);
          if (server.tries() !== 3) problems.push(`${fault}: ${file} was asked for ${server.tries()} times, not 3`);
          server.mend();
          await page.click("#fatal .again");
          const played = await page.waitForFunction(() => window.dressup?.ready && window.dressup.drawn > 0, null, { timeout: 30000 }).then(() => true, () => false);
          if (!played) problems.push(`${fault}: Try again did not bring the game`);
          else if (await page.isVisible("#fatal")) problems.push(`${fault}: the sentence stayed over the game`);
        } finally {
          server.mend();
          await context.close();
        }
      }
      assert.deepEqual(problems, [], `what ${file} failing did to the page`);
    });
  }
});

describe("a first visit on a slow line", () => {
  let browser, server;
  before(async () => {
    browser = await launchBrowser();
    server = await serveBuild(webBuild());
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  // What a child sees of the bar: the page's own (the look's fill) while it shows, the game's after.
  const shownBar = () => {
    const look = document.getElementById("loading");
    const fill = document.getElementById("loading-fill");
    const boot = window.dressupBoot;
    if (look && getComputedStyle(look).display !== "none" && fill) return { by: "page", at: +fill.getAttribute("width") / boot.fill.width };
    const mask = window.dressup?.locate?.("n_mask");
    if (!mask) return { by: "none" };
    const r = document.querySelector("canvas").getBoundingClientRect();
    const centre = (mask.x - r.left) * 1024 / r.width;
    return { by: "game", at: (centre - (boot.fill.x + boot.fill.width / 2) + boot.fill.width) / boot.fill.width };
  };

  it("shows the game's loading look from the first paint, with one bar that never goes back", { timeout: 120000 }, async () => {
    const context = await browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
    const page = await context.newPage();
    const faults = watchPage(page);
    // 2 Mbit/s and 200 ms: slow enough to watch the bar, quick enough for a test.
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 200, downloadThroughput: 250000, uploadThroughput: 250000 });
    try {
      await page.goto(server.url, { waitUntil: "commit" });
      await page.waitForSelector("#loading", { state: "attached" });
      // Before the program has arrived: the preloader's background and bar track, not a black page.
      const early = await page.evaluate(() => ({ ready: Boolean(window.dressup?.ready), body: getComputedStyle(document.body).backgroundColor }));
      const shot = await page.screenshot();
      const problems = [];
      if (early.ready) problems.push("the program was there at the first look: the line is not slow enough to test");
      const picture = decodePng(shot);
      const at = (x, y) => Array.from(picture.data.subarray((y * picture.width + x) * 4, (y * picture.width + x) * 4 + 3));
      const corner = at(5, 5), frame = at(512, 479), track = at(512, 486);
      // The preloader's background is light pink; its bar's track white, framed in dark purple.
      if (!(corner[0] > 200 && corner[1] > 180 && corner[2] > 200)) problems.push(`the first look's corner is rgb(${corner}), not the preloader's pink`);
      if (!(frame[0] < 150 && frame[1] < 120 && track.every((c) => c > 240))) problems.push(`the first look has no bar track at (512, 479..486): rgb(${frame}), rgb(${track})`);
      const samples = [];
      for (const end = Date.now() + 60000; Date.now() < end;) {
        const s = await page.evaluate(`(${shownBar})()`);
        samples.push(s);
        if (await page.evaluate(() => window.dressup?.locate?.("play_button") != null)) break;
        await page.waitForTimeout(20);
      }
      const page_ = samples.filter((s) => s.by === "page");
      const game = samples.filter((s) => s.by === "game");
      if (new Set(page_.map((s) => s.at.toFixed(3))).size < 5) problems.push(`the page's bar took ${new Set(page_.map((s) => s.at)).size} places before the game came`);
      if (!game.length) problems.push("the game's bar never showed");
      // One step of the game's bar (60 steps over its 2 s) is the most it may seem to go back.
      const back = samples.findIndex((s, i) => i > 0 && s.at !== undefined && samples[i - 1].at !== undefined && s.at < samples[i - 1].at - 1 / 60 - 1e-6);
      if (back > 0) problems.push(`the bar went back from ${JSON.stringify(samples[back - 1])} to ${JSON.stringify(samples[back])}`);
      problems.push(...faults);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});
