// The content on a slow line: the program starts with the library and the preloader's art, and
// the game's own loading bar shows the rest (the other art, the sounds) arriving, a step at a
// time, never full before the last byte; then the route plays as on the desktop, its art bound
// on arrival. Art that cannot be downloaded stops the game with the reason on the page.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, it, before, after } from "node:test";
import { launchBrowser, watchPage } from "./lib/browser.mjs";
import { GamePage, STAGE } from "./lib/game.mjs";
import { playNative, SEED } from "./lib/native.mjs";
import { playRoute } from "./lib/play.mjs";
import { routeFor } from "./lib/route.mjs";
import { serveTrickling } from "./lib/servers.mjs";
import { webBuild, workDir } from "./lib/setup.mjs";
import { BOOT_FILES } from "./lib/visit.mjs";

// The game's bar: its mask slides right by one step of the bar's width for each step.
const barState = () => ({
  ...window.dressup.content,
  frames: window.dressup.frames,
  mask: window.dressup.locate("n_mask")?.x ?? null,
  play: window.dressup.locate("play_button") !== null,
});

async function watchTheBar(page, timeoutMs) {
  const samples = [];
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const s = await page.evaluate(`(${barState})()`);
    samples.push(s);
    if (s.play) return samples;
    await page.waitForTimeout(30);
  }
  throw new Error(`no play button in ${timeoutMs} ms; the last of the bar: ${JSON.stringify(samples.at(-1))}`);
}

const distinct = (values) => new Set(values).size;

// Chromium now and then reports a streamed answer that the page read to its end as aborted (the
// last read closes the body before the network has said it finished): such a report is a fault
// only when the program lacks some of the file's bytes.
async function realFaults(page, faults) {
  const files = JSON.parse(readFileSync(join(webBuild(), "arriving.json"), "utf8")).files;
  const sizes = await page.evaluate((paths) => paths.map((p) => {
    try { return window.Module.FS.stat(p).size; } catch { return -1; }
  }), files.map((f) => f.path));
  const whole = new Set(files.filter((f, i) => sizes[i] === f.bytes).map((f) => f.url));
  // The files the page starts with are whole once the program runs: the page checks their sizes.
  if (await page.evaluate(() => window.dressup.ready)) BOOT_FILES.forEach((f) => whole.add(f));
  return faults.filter((fault) => {
    const aborted = fault.match(/^request failed: (\S+) \(net::ERR_ABORTED\)$/);
    return !(aborted && whole.has(new URL(aborted[1]).pathname.slice(1)));
  });
}

describe("the content arriving on a slow line", () => {
  let browser, server;
  before(async () => {
    // The music (198 kB) takes about 3 s at 4 kB a 60 ms, the preloader's own minimum is 2 s.
    // Each file's last chunk waits long enough for a bar that ran a step ahead to be seen.
    server = await serveTrickling(webBuild(), { lastAfterMs: 1500 });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  it("fills the game's bar as the bytes come, and then plays the route with the art that arrived", { timeout: 240000 }, async () => {
    const route = routeFor({ tiles: false });
    const desktop = playNative(route, workDir("desktop-arriving"));
    const context = await browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
    const page = await context.newPage();
    const faults = watchPage(page);
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    const game = new GamePage(page);
    try {
      await game.open(`${server.url}?seed=${SEED}`);
      const samples = await watchTheBar(page, 60000);
      const full = samples.at(-1).mask;
      const arriving = samples.filter((s) => s.mask !== null && s.loaded < s.total);
      const problems = [];
      if (distinct(arriving.map((s) => s.loaded)) < 5) problems.push(`the bytes came in ${distinct(arriving.map((s) => s.loaded))} counts, not step by step`);
      if (distinct(arriving.map((s) => s.mask)) < 5) problems.push(`the bar took ${distinct(arriving.map((s) => s.mask))} places while the content arrived`);
      const early = arriving.find((s) => s.mask >= full || s.play);
      if (early) problems.push(`the bar was full before the last byte: ${JSON.stringify(early)}`);
      if (samples.some((s, i) => i > 0 && s.mask !== null && samples[i - 1].mask !== null && s.mask < samples[i - 1].mask)) problems.push("the bar went back");
      const last = samples.at(-1);
      if (last.loaded !== last.total) problems.push(`play shown at ${last.loaded} of ${last.total} bytes`);
      // The game's own address is the page's, as the browser has it.
      if (!lines.includes(`[Engine] Message: Host URL: ${server.url}?seed=${SEED}`)) problems.push(`no Host URL line for the page: ${lines.filter((l) => l.includes("Host URL")).join(" | ")}`);

      // On from the press of play, as the desktop went on from it (its ticks count from the press).
      const play = route.findIndex((s) => s.click === "play_button");
      const { mismatches } = await playRoute(game, route, desktop, "arriving", play);
      problems.push(...mismatches, ...game.layoutFaults, ...(await realFaults(page, faults)));
      assert.deepEqual(problems, [], "what went wrong on the slow line");
    } finally {
      await context.close();
    }
  });

  // A refused fetch, and one that never answers (the page gives a step 0.5 s here, 15 s for real).
  const FAILURES = [
    { name: "is refused", answer: (route) => route.abort(), reason: /Failed to fetch/ },
    { name: "never answers", answer: () => new Promise(() => {}), reason: /no data for 0\.5 s/ },
  ];
  for (const failure of FAILURES) {
    it(`stops with the reason on the page when art ${failure.name} three times`, { timeout: 90000 }, async () => {
      const context = await browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
      await context.addInitScript(() => { window.dressupStallMs = 500; });
      const page = await context.newPage();
      let tries = 0;
      await page.route("**/content/art/hair.svg", (route) => { tries++; return failure.answer(route); });
      try {
        await page.goto(server.url);
        await page.waitForFunction(() => window.dressup?.error, null, { timeout: 60000 });
        const shown = await page.evaluate(() => ({
          error: window.dressup.error,
          overlay: document.getElementById("fatal").classList.contains("shown"),
          again: document.querySelector("#fatal .again:not([hidden])") !== null,
          frames: window.dressup.frames,
        }));
        assert.equal(tries, 3);
        assert.ok(shown.overlay, "the error is not shown over the game");
        assert.ok(shown.again, "no Try again with the error");
        assert.match(shown.error, /library\.json:\d+:\d+: .*art file 'art\/hair\.svg' could not be downloaded: .*\(tried 3 times\)/);
        assert.match(shown.error, failure.reason);
        await page.waitForTimeout(500);
        assert.equal(await page.evaluate(() => window.dressup.frames), shown.frames, "the game went on without its art");
      } finally {
        await context.close();
      }
    });
  }
});
