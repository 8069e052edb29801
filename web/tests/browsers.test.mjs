// The browsers a family uses: WebKit (every iPad browser's engine; WebKitGTK here) and Firefox ESR
// play the route as Chromium does, to the saved picture, compared with the desktop's. WebKitGTK's
// WebDriver makes touch actions into a mouse, so WebKit plays with mouse and keyboard; Firefox plays
// the tablet's taps (real touch input through WebDriver BiDi), as Chromium's touch run does.
// On each first visit, in Chromium too: the bar counts every byte of the visit from the sizes the
// build knows, never past them, and every file comes from the server once; the sound's state is
// the truth.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launchBrowser, watchPage } from "./lib/browser.mjs";
import { launchFirefox, launchWebKit } from "./lib/drivers.mjs";
import { GamePage, STAGE } from "./lib/game.mjs";
import { playNative, SEED } from "./lib/native.mjs";
import { playRoute } from "./lib/play.mjs";
import { routeFor } from "./lib/route.mjs";
import { serveBuild } from "./lib/servers.mjs";
import { checkDownload, webBuild, workDir } from "./lib/setup.mjs";
import { transferFaults, watchCounts } from "./lib/visit.mjs";

// 'playing' must mean that the worklet takes frames; a sound that cannot start says so.
async function soundFaults(page) {
  const before = await page.evaluate(() => ({ audio: window.dressup.audio, frames: window.dressup.audioFrames }));
  await new Promise((r) => setTimeout(r, 600));
  const later = await page.evaluate(() => ({ audio: window.dressup.audio, frames: window.dressup.audioFrames }));
  if (later.audio === "playing") return later.frames > before.frames ? [] : [`the sound says 'playing' but took no frames in 600 ms (${JSON.stringify(later)})`];
  return later.audio === "unavailable" ? [] : [`the sound is '${later.audio}' after the presses`];
}

// The offline worker installs once the visit is complete; only then can its transfers be counted.
async function workerFaults(page) {
  const installed = await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then((r) => Boolean(r.active)),
    new Promise((r) => setTimeout(() => r(false), 20000)),
  ]));
  return installed ? [] : ["the offline worker did not install"];
}

// A fresh server (its own access log) for each first visit.
async function firstVisitServer(label) {
  const log = join(workDir(`access-${label}`), "access.log");
  return { log, server: await serveBuild(webBuild(), ["--access-log", log]) };
}

const BROWSERS = [
  { name: "WebKit", launch: launchWebKit, input: "mouse and keyboard", touch: false, page: { viewport: STAGE } },
  { name: "Firefox", launch: launchFirefox, input: "touch", touch: true, page: { viewport: STAGE, deviceScaleFactor: 2, touch: true } },
];

for (const b of BROWSERS) {
  describe(`the route in ${b.name}`, () => {
    let browser;
    before(async () => { browser = await b.launch(); });
    after(async () => { await browser?.close(); });

    it(`counts the first visit's bytes, fetches each file once and plays with ${b.input} like the desktop program`, { timeout: 400000 }, async () => {
      const label = b.name.toLowerCase();
      const route = routeFor({ tiles: b.touch });
      const desktop = playNative(route, workDir(`desktop-${label}`));
      const { log, server } = await firstVisitServer(label);
      const page = await browser.newPage(b.page);
      const game = new GamePage(page, { touch: b.touch });
      try {
        await page.goto(`${server.url}?seed=${SEED}`);
        const counts = await watchCounts(page, webBuild());
        await page.waitForFunction(() => window.dressup?.ready === true, null, { timeout: 30000 });
        const { mismatches, download } = await playRoute(game, route, desktop, label);
        const problems = [...counts.faults, ...mismatches, ...game.layoutFaults];
        problems.push(...(await soundFaults(page)));
        problems.push(...(await checkDownload(download, desktop, label)));
        problems.push(...(await workerFaults(page)), ...transferFaults(webBuild(), log));
        assert.deepEqual(problems, [], `what differs from the desktop program or failed in ${b.name}`);
      } finally {
        await page.close();
        await server.stop();
      }
    });
  });
}

describe("a first visit in Chromium", () => {
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(async () => { await browser?.close(); });

  it("counts every byte of the visit from the build's sizes and fetches each file once", { timeout: 120000 }, async () => {
    const { log, server } = await firstVisitServer("chromium");
    const context = await browser.newContext({ viewport: STAGE });
    const page = await context.newPage();
    const faults = watchPage(page);
    try {
      await page.goto(server.url);
      const counts = await watchCounts(page, webBuild());
      assert.deepEqual([...counts.faults, ...(await workerFaults(page)), ...transferFaults(webBuild(), log), ...faults], []);
    } finally {
      await context.close();
      await server.stop();
    }
  });
});
