// A new player's first visit: what each browser downloads (Chromium, Firefox ESR, WebKitGTK; the
// bytes web/serve.py sent for each file, its offline worker's install included), and, on a slow
// 3G line (Chromium's throttling: 400 kbit/s, 400 ms), when the child sees what: the first paint
// of the game's loading look, the bar's first move, the game's first frame and its play button.
// Targets: first paint <= 1 s and play <= 12 s on that line; every file of the visit sent once.
// node web/bench/first-visit.mjs   (KBIT, LATENCY and RUNS change the line and the repetitions)
import { join } from "node:path";
import { launchBrowser } from "../tests/lib/browser.mjs";
import { launchFirefox, launchWebKit } from "../tests/lib/drivers.mjs";
import { STAGE } from "../tests/lib/game.mjs";
import { serveBuild } from "../tests/lib/servers.mjs";
import { webBuild, workDir } from "../tests/lib/setup.mjs";
import { transfers, visitFiles } from "../tests/lib/visit.mjs";

const KBIT = Number(process.env.KBIT || 400);
const LATENCY = Number(process.env.LATENCY || 400);
const RUNS = Number(process.env.RUNS || 2);
const TARGETS = { firstPaint: 1000, play: 12000 };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kB = (n) => `${(n / 1000).toFixed(1)} kB`;

// ---- bytes per browser
const playShown = () => window.dressup?.ready && window.dressup.locate("play_button") !== null;
const workerInstalled = () => Promise.race([
  navigator.serviceWorker.ready.then((r) => Boolean(r.active)),
  new Promise((r) => setTimeout(() => r(false), 20000)),
]);

async function bytesIn(name, open) {
  const log = join(workDir(`bench-${name}`), "access.log");
  const server = await serveBuild(webBuild(), ["--access-log", log]);
  const { page, close } = await open();
  try {
    await page.goto(server.url);
    await page.waitForFunction(playShown, null, { timeout: 120000 });
    const installed = await page.evaluate(workerInstalled);
    // The worker's last answers have been logged by now.
    await new Promise((r) => setTimeout(r, 500));
    return { installed, sent: transfers(log) };
  } finally {
    await close();
    await server.stop();
  }
}

async function chromiumPage() {
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: STAGE });
  return { page: await context.newPage(), close: () => browser.close() };
}
async function driverPage(launch) {
  const browser = await launch();
  const page = await browser.newPage({ viewport: STAGE });
  return { page, close: async () => { await page.close(); await browser.close(); } };
}

function reportBytes(name, { installed, sent }) {
  const visit = visitFiles(webBuild()).files.map((f) => f.url);
  let total = 0;
  const twice = [];
  for (const [path, t] of sent) {
    total += t.bytes;
    if (t.count > 1) twice.push(`${path || "./"} x${t.count}`);
  }
  const ofVisit = visit.reduce((n, f) => n + (sent.get(f)?.bytes || 0), 0);
  console.log(`  ${name.padEnd(8)} ${kB(total).padStart(9)} in all, ${kB(ofVisit)} of them the game's files` +
    `${installed ? "" : " (the offline worker did not install)"}; sent more than once: ${twice.length ? twice.join(", ") : "none"}`);
  for (const f of ["dressup.wasm", "dressup.data", "content/sounds/Music.ogg"]) {
    const t = sent.get(f);
    console.log(`           ${f}: ${t ? `${kB(t.bytes)} in ${t.count} answer${t.count > 1 ? "s" : ""}` : "never sent"}`);
  }
}

// ---- the slow line's timeline, in Chromium
function instrument() {
  window.seen = { firstPaint: null, barMoved: null, gameDrawn: null, play: null };
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) if (e.name === "first-paint" && window.seen.firstPaint === null) window.seen.firstPaint = e.startTime;
  }).observe({ type: "paint", buffered: true });
  // The game's first frame: a put or a draw on a 2D canvas of the page, or a WebGL draw.
  const drawing = [[CanvasRenderingContext2D.prototype, "putImageData"], [CanvasRenderingContext2D.prototype, "drawImage"],
                   [window.WebGL2RenderingContext?.prototype, "drawArrays"]];
  for (const [proto, name] of drawing) {
    if (!proto) continue;
    const original = proto[name];
    proto[name] = function (...args) {
      if (window.seen.gameDrawn === null && this.canvas?.isConnected) window.seen.gameDrawn = performance.now();
      return original.apply(this, args);
    };
  }
  const watch = () => {
    const fill = document.getElementById("loading-fill");
    if (window.seen.barMoved === null && fill && +fill.getAttribute("width") > 0) window.seen.barMoved = performance.now();
    if (window.seen.play === null && window.dressup?.ready && window.dressup.locate("play_button")) window.seen.play = performance.now();
    if (window.seen.play === null) setTimeout(watch, 20);
  };
  setTimeout(watch, 0);
}

async function slowVisit(browser, url) {
  const context = await browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
  await context.addInitScript(instrument);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: LATENCY, downloadThroughput: (KBIT * 1000) / 8, uploadThroughput: (KBIT * 1000) / 8 });
  await page.goto(url, { waitUntil: "commit" });
  await page.waitForFunction(() => window.seen?.play !== null, null, { timeout: 180000, polling: 100 });
  const seen = await page.evaluate(() => window.seen);
  await context.close();
  return seen;
}

console.log("First visit, bytes the server sent (the offline worker's install included):");
reportBytes("Chromium", await bytesIn("chromium", chromiumPage));
reportBytes("Firefox", await bytesIn("firefox", () => driverPage(launchFirefox)));
reportBytes("WebKit", await bytesIn("webkit", () => driverPage(launchWebKit)));

const browser = await launchBrowser();
const server = await serveBuild(webBuild());
const runs = [];
for (let i = 0; i < RUNS; i++) runs.push(await slowVisit(browser, server.url));
await server.stop();
await browser.close();
console.log(`A slow line (${KBIT} kbit/s, ${LATENCY} ms), ${RUNS} first visits in Chromium (ms after navigation, median):`);
for (const [key, label] of [["firstPaint", "first paint (the game's loading look)"], ["barMoved", "the bar's first move"], ["gameDrawn", "the game's first frame"], ["play", "play button"]]) {
  const m = median(runs.map((r) => r[key]));
  const target = TARGETS[key] ? ` (target <= ${TARGETS[key]}: ${m <= TARGETS[key] ? "met" : "MISSED"})` : "";
  console.log(`  ${label.padEnd(38)} ${m.toFixed(0).padStart(6)}${target}   runs: ${runs.map((r) => r[key].toFixed(0)).join(", ")}`);
}
