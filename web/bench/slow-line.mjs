// The browser build on a slow line (Chromium's network throttling, no service worker): navigation
// to the first drawn frame (the game's preloader), to its play button, and how much of the content
// had arrived at the first frame, the rest being what the game's own bar shows arriving.
// node web/bench/slow-line.mjs [BUILD_DIR ...]   (default build/web; several builds run in turn)
// MBIT (1.5; 0 for no throttling), LATENCY (150 ms) and RUNS (3) set the line and the repetitions.
import { launchBrowser } from "../tests/lib/browser.mjs";
import { STAGE } from "../tests/lib/game.mjs";
import { SEED } from "../tests/lib/native.mjs";
import { serveBuild } from "../tests/lib/servers.mjs";
import { webBuild } from "../tests/lib/setup.mjs";

const MBIT = Number(process.env.MBIT || 1.5);
const LATENCY = Number(process.env.LATENCY || 150);
const RUNS = Number(process.env.RUNS || 3);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Before any script of the page: when the first picture reaches the canvas.
function instrument() {
  window.firstDrawnAt = null;
  const original = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (window.firstDrawnAt === null && this.canvas?.isConnected) window.firstDrawnAt = performance.now();
    return original.apply(this, args);
  };
}

async function visit(browser, url) {
  const context = await browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
  await context.addInitScript(instrument);
  const page = await context.newPage();
  if (MBIT > 0) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: LATENCY, downloadThroughput: (MBIT * 1e6) / 8, uploadThroughput: (MBIT * 1e6) / 16,
    });
  }
  await page.goto(`${url}?seed=${SEED}`, { waitUntil: "commit" });
  await page.waitForFunction(() => window.firstDrawnAt !== null, null, { timeout: 120000, polling: 50 });
  const first = await page.evaluate(() => ({ at: window.firstDrawnAt, ...window.dressup.content }));
  await page.waitForFunction(() => window.dressup.locate("play_button") !== null, null, { timeout: 120000, polling: 50 });
  const play = await page.evaluate(() => performance.now());
  await context.close();
  return { first: first.at, play, arrived: first.total ? first.loaded / first.total : 0 };
}

const dirs = process.argv.length > 2 ? process.argv.slice(2) : [webBuild()];
const browser = await launchBrowser();
const servers = await Promise.all(dirs.map((dir) => serveBuild(dir)));
const runs = dirs.map(() => []);
// Builds take turns, so a busy machine weighs on each alike.
for (let i = 0; i < RUNS; i++) {
  for (const [k, server] of servers.entries()) runs[k].push(await visit(browser, server.url));
}
const line = MBIT > 0 ? `A line of ${MBIT} Mbit/s with ${LATENCY} ms latency` : "No throttling";
console.log(`${line}, ${RUNS} fresh visits each (ms after navigation):`);
for (const [k, dir] of dirs.entries()) {
  const r = runs[k];
  const list = (key) => r.map((x) => x[key].toFixed(0)).join(", ");
  console.log(`  ${dir}`);
  console.log(`    first drawn frame: median ${median(r.map((x) => x.first)).toFixed(0)} (${list("first")})`);
  console.log(`    play button:       median ${median(r.map((x) => x.play)).toFixed(0)} (${list("play")})`);
  console.log(`    content there at the first frame: ${(100 * median(r.map((x) => x.arrived))).toFixed(0)} %`);
}
await Promise.all(servers.map((s) => s.stop()));
await browser.close();
