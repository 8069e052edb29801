// The page around the game: on screens of another shape than the stage (a portrait tablet, a
// phone) the letterbox bars take the stage's colour, and a second visit starts in it too; a phone
// held upright is asked to turn. The sounds arrive while the game's preloader runs: it shows their
// download and lets the player on only once they are there (or have failed for good).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, it } from "node:test";
import { watchPage } from "./lib/browser.mjs";
import { decodePng } from "./lib/images.mjs";
import { ROOT } from "./lib/native.mjs";
import { STAGE } from "./lib/game.mjs";
import { servedBuildAndBrowser } from "./lib/setup.mjs";

// The stage's colour as the content library gives it (the library starts with comment lines).
function stageColour() {
  const text = readFileSync(join(ROOT, "content", "library.json"), "utf8").replace(/^\s*\/\/.*$/gm, "");
  const hex = JSON.parse(text).stage.color.replace("#", "");
  return [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16));
}

const SCREENS = [
  // name, viewport, device pixel ratio, a page point inside a bar
  { name: "portrait tablet", viewport: { width: 768, height: 1024 }, dpr: 2, touch: true, bar: { x: 384, y: 40 } },
  { name: "landscape phone", viewport: { width: 844, height: 390 }, dpr: 3, touch: true, bar: { x: 20, y: 195 } },
];

function pixelAt(png, x, y) {
  const i = (y * png.width + x) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

function assertColour(actual, expected, where) {
  const off = Math.max(...actual.map((v, i) => Math.abs(v - expected[i])));
  assert.ok(off <= 2, `${where}: rgb(${actual}) is not the stage's rgb(${expected})`);
}

describe("the page around the canvas", () => {
  const env = servedBuildAndBrowser();
  const colour = stageColour();

  // The game drawn on a screen of that size and kind, then `check`; nothing on the page may fail.
  async function onScreen(screen, check) {
    const context = await env.browser.newContext({
      viewport: screen.viewport, deviceScaleFactor: screen.dpr, hasTouch: screen.touch, isMobile: screen.touch });
    const page = await context.newPage();
    const faults = watchPage(page);
    try {
      await page.goto(env.server.url);
      await page.waitForFunction(() => window.dressup?.drawn > 0, null, { timeout: 30000 });
      await check(page);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  }

  for (const screen of SCREENS) {
    it(`fills the bars of a ${screen.name} with the stage's colour`, { timeout: 60000 }, () => onScreen(screen, async (page) => {
      const box = await page.locator("#game").boundingBox();
      // The bar really is outside the canvas, and the canvas keeps the stage's shape.
      const inside = screen.bar.x >= box.x && screen.bar.x < box.x + box.width &&
        screen.bar.y >= box.y && screen.bar.y < box.y + box.height;
      assert.ok(!inside, `the point ${JSON.stringify(screen.bar)} lies on the canvas ${JSON.stringify(box)}`);
      assert.ok(Math.abs(box.width / box.height - 1024 / 768) < 0.01, `canvas ${JSON.stringify(box)}`);
      const shot = decodePng(await page.screenshot());
      assertColour(pixelAt(shot, screen.bar.x * screen.dpr, screen.bar.y * screen.dpr), colour, "bar");
    }));
  }

  // A test or a player taps as soon as the game is ready: the canvas must have its place by then,
  // drawn by the GPU or not. The canvas is measured at the very moment the page sets ready.
  const measureCanvasAtReady = () => {
    let state;
    Object.defineProperty(window, "dressup", { configurable: true, get: () => state, set(published) {
      state = published;
      let ready = published.ready;
      Object.defineProperty(published, "ready", { enumerable: true, get: () => ready, set(now) {
        if (now && !ready) {
          const r = document.getElementById("game").getBoundingClientRect();
          window.canvasAtReady = { x: r.x, y: r.y, width: r.width, height: r.height };
        }
        ready = now;
      } });
    } });
  };
  for (const gpu of ["", "?gpu=off"]) {
    it(`is ready only with its canvas laid out over the stage${gpu ? " (without the GPU)" : ""}`, { timeout: 60000 }, async () => {
      const context = await env.browser.newContext({ viewport: { width: 1000, height: 900 }, serviceWorkers: "block" });
      const page = await context.newPage();
      await page.addInitScript(measureCanvasAtReady);
      try {
        await page.goto(env.server.url + gpu);
        await page.waitForFunction(() => window.dressup?.ready === true, null, { timeout: 30000 });
        const box = await page.evaluate(() => window.canvasAtReady);
        const fitted = { x: 0, y: (900 - 750) / 2, width: 1000, height: 750 };
        for (const k of Object.keys(fitted)) assert.ok(Math.abs(box[k] - fitted[k]) < 1, `the canvas at ready is ${JSON.stringify(box)}`);
      } finally {
        await context.close();
      }
    });
  }

  // Upright, a phone would show the stage too small to play: the page asks to turn it, and only there.
  const TURN_ASKED = [
    { name: "phone held upright", viewport: { width: 390, height: 844 }, dpr: 3, touch: true, asks: true },
    { name: "phone in landscape", viewport: { width: 844, height: 390 }, dpr: 3, touch: true, asks: false },
    { name: "portrait tablet", viewport: { width: 768, height: 1024 }, dpr: 2, touch: true, asks: false },
    { name: "narrow desktop window", viewport: { width: 390, height: 844 }, dpr: 1, touch: false, asks: false },
  ];
  // What a finger at the canvas's middle lands on, once the page has followed a turn.
  const fingerLandsOn = async (page, id) => {
    const landsOn = (wanted) => {
      const r = document.getElementById("game").getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return hit?.closest("[id]")?.id === wanted;
    };
    await page.waitForFunction(landsOn, id, { timeout: 5000 }).catch(() => assert.fail(`a finger on the game lands on no #${id}`));
  };

  for (const screen of TURN_ASKED) {
    it(`${screen.asks ? "asks" : "does not ask"} to turn a ${screen.name}`, { timeout: 60000 }, () => onScreen(screen, async (page) => {
      assert.equal(await page.locator("#turn").isVisible(), screen.asks);
      await fingerLandsOn(page, screen.asks ? "turn" : "game");
      if (screen.asks) {
        // Turned, the game is there; held upright again, the question is back.
        await page.setViewportSize({ width: screen.viewport.height, height: screen.viewport.width });
        await fingerLandsOn(page, "game");
        await page.setViewportSize(screen.viewport);
        await fingerLandsOn(page, "turn");
        // A grown-up may play upright: the game then takes the taps.
        await page.locator("#turn .anyway").tap();
        await fingerLandsOn(page, "game");
      }
    }));
  }

  // The preloader's play button shows once the content is complete; the route presses it at 120.
  const PAST_PRELOADER = 150;
  const playShown = () => window.dressup.locate("play_button") !== null;

  it("keeps the preloader until the music has arrived, counting its bytes", { timeout: 90000 }, async () => {
    const context = await env.browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
    const page = await context.newPage();
    const faults = watchPage(page);
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route("**/content/sounds/Music.ogg", async (route) => { await held; await route.continue(); });
    try {
      await page.goto(env.server.url);
      await page.waitForFunction((t) => window.dressup?.ready && window.dressup.frames >= t, PAST_PRELOADER, { timeout: 60000 });
      const waiting = await page.evaluate((shown) => ({ ...window.dressup.content, play: eval(shown)() }), `(${playShown})`);
      assert.ok(waiting.total > waiting.loaded && waiting.loaded > 0, `content counts ${JSON.stringify(waiting)}`);
      assert.equal(waiting.play, false, "the play button showed before the music arrived");
      release();
      await page.waitForFunction(playShown, null, { timeout: 30000 });
      const done = await page.evaluate(() => window.dressup.content);
      assert.equal(done.loaded, done.total);
      assert.deepEqual(faults, []);
    } finally {
      release();
      await context.close();
    }
  });

  it("lets the player on when a sound cannot be fetched at all", { timeout: 90000 }, async () => {
    // The service worker's precache would answer the page's second try.
    const context = await env.browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
    const page = await context.newPage();
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    let tries = 0;
    await page.route("**/content/sounds/Click.ogg", (route) => { tries++; return route.abort(); });
    try {
      await page.goto(env.server.url);
      await page.waitForFunction(playShown, null, { timeout: 60000 });
      assert.equal(tries, 3);
      assert.ok(lines.some((l) => l.includes("could not fetch content/sounds/Click.ogg")), lines.join("\n"));
      assert.ok(lines.some((l) => l.includes("The content's sounds cannot be read:")), lines.join("\n"));
    } finally {
      await context.close();
    }
  });

  it("tells a browser without WebAssembly's exceptions that it is too old, and starts nothing", { timeout: 60000 }, async () => {
    const context = await env.browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
    const page = await context.newPage();
    const faults = watchPage(page);
    // Such a browser refuses any module that uses them.
    await page.addInitScript(() => {
      const validate = WebAssembly.validate;
      WebAssembly.validate = (bytes) => validate(bytes) && !Array.from(bytes).some((b, i, all) => b === 6 && all[i + 1] === 64);
    });
    try {
      await page.goto(env.server.url);
      await page.waitForFunction(() => document.querySelector("#fatal.shown") !== null, null, { timeout: 30000 });
      assert.match(await page.textContent("#fatal .sentence"), /This browser is too old for the game/);
      assert.equal(await page.isVisible("#fatal .again"), false, "a Try again that could not help");
      await page.waitForTimeout(2000);
      assert.equal(await page.evaluate(() => Boolean(window.dressup?.ready)), false, "the program started");
      assert.equal(await page.isVisible("#loading .bar >> nth=0"), false, "the loading bar still shows");
      assert.equal(await page.isVisible("#loading"), true, "the sentence is not over the game's loading look");
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });

  it("starts a second visit in the stage's colour before the program runs", { timeout: 60000 }, async () => {
    // The service worker would answer the page's request for the program, past the test's route.
    const context = await env.browser.newContext({ viewport: { width: 768, height: 1024 }, serviceWorkers: "block" });
    const page = await context.newPage();
    try {
      await page.goto(env.server.url);
      await page.waitForFunction(() => window.dressup?.drawn > 0, null, { timeout: 30000 });
      // The program never arrives on the second visit: only what the page kept can colour it.
      await page.route("**/dressup.js", (route) => route.abort());
      await page.reload();
      const shown = await page.evaluate(() => ({ ready: window.dressup.ready, css: getComputedStyle(document.body).backgroundColor }));
      assert.equal(shown.ready, false);
      assert.equal(shown.css, `rgb(${colour.join(", ")})`);
    } finally {
      await context.close();
    }
  });
});
