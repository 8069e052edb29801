// Measures the browser build against its targets, served from 127.0.0.1 to headless Chromium:
// what a first visit downloads, navigation to the first drawn frame, script time per frame of
// the dress-up, and the wasm memory. Run with `./dev webbench` (or node web/bench/measure.mjs;
// RUNS, STEADY_TICKS and DPR, a list of device pixel ratios, shorten it).
// `./dev webbench devices` plays the route instead as on slow tablets and phones (lib/devices.mjs):
// DEVICE (tablet, phone), DPR (default 1,2,3) and CPU (throttle rates, default 1,4) choose the runs,
// QUERY adds to the page's address (&gpu=off forces the canvas path), SHOTS names a folder for
// screenshots of the dress-up and the saved end screen of each run, PROFILE=save (or 1) prints where
// a save's tap spends its time and PROFILE=cover (or turns) where the cover into the dress-up (or the page turns) does (Chromium's
// sampling profiler; wasm functions are named in a build configured with -DDRESSUP_WEB_PROFILING=ON),
// TRACE=1 prints the cover, the page turns and the save tick by tick (gap, animation frame script,
// uploads, pixels read back).
import { mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { launchBrowser } from "../tests/lib/browser.mjs";
import { GamePage, STAGE } from "../tests/lib/game.mjs";
import { playNative, readTree, SEED } from "../tests/lib/native.mjs";
import { routeFor } from "../tests/lib/route.mjs";
import { serveBuild } from "../tests/lib/servers.mjs";
import { webBuild, workDir } from "../tests/lib/setup.mjs";
import { instrument } from "./lib/instrument.mjs";
import { deviceRun, printDeviceRun, printDeviceTable } from "./lib/devices.mjs";

const TARGETS = { downloadBytes: 1.5e6, firstFrameMs: 1000, scriptMsPerFrame: 4, wasmBytes: 64 * 2 ** 20 };
const RUNS = Number(process.env.RUNS || 5);
const STEADY_TICKS = Number(process.env.STEADY_TICKS || 300);
// The device pixel ratios the dress-up is measured at (DPR=2 for a tablet's alone).
const RATIOS = (process.env.DPR || "1,2").split(",").map(Number);

const kb = (n) => `${(n / 1000).toFixed(1)} kB`;
const verdict = (ok) => (ok ? "meets" : "MISSES");
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function files(dir, top = dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const path = join(dir, e.name);
    if (e.isDirectory()) return files(path, top);
    return /\.(br|gz)$/.test(e.name) ? [] : [relative(top, path)];
  }).sort();
}

function sizeTable(dir) {
  const rows = files(dir).map((f) => {
    const data = readFileSync(join(dir, f));
    return {
      file: f, raw: data.length,
      gzip: gzipSync(data, { level: 9 }).length,
      brotli: brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    };
  });
  console.log("\nFiles of the build (bytes: as stored, gzip -9, brotli -q 11):");
  for (const r of rows) console.log(`  ${r.file.padEnd(40)} ${String(r.raw).padStart(9)} ${String(r.gzip).padStart(9)} ${String(r.brotli).padStart(9)}`);
  const sum = (k) => rows.reduce((s, r) => s + Math.min(r.raw, r[k]), 0);
  console.log(`  ${"all (each file at its smaller form)".padEnd(40)} ${String(sum("raw")).padStart(9)} ${String(sum("gzip")).padStart(9)} ${String(sum("brotli")).padStart(9)}`);
}

async function firstVisit(browser, dir) {
  const log = join(workDir("access"), "access.log");
  const server = await serveBuild(dir, ["--access-log", log]);
  const context = await browser.newContext({ viewport: STAGE });
  const page = await context.newPage();
  await page.goto(`${server.url}?seed=${SEED}`);
  await page.waitForFunction(() => window.dressup?.ready === true, null, { timeout: 30000 });
  await page.waitForFunction(() => navigator.serviceWorker?.controller !== null, null, { timeout: 30000 }).catch(() => {});
  await context.close();
  await server.stop();
  const entries = readFileSync(log, "utf8").trim().split("\n").map((l) => JSON.parse(l));
  const total = entries.reduce((s, e) => s + e.bytes, 0);
  console.log("\nFirst visit, as the server sent it (page and service worker; 304 = revalidated, no body):");
  for (const e of entries) console.log(`  ${String(e.status)} ${e.path.padEnd(40)} ${String(e.bytes).padStart(9)} ${e.encoding || ""}`);
  console.log(`  downloaded ${kb(total)} in ${entries.length} answers: ${verdict(total <= TARGETS.downloadBytes)} the target of ${kb(TARGETS.downloadBytes)}`);
}

async function firstFrames(browser, dir) {
  const server = await serveBuild(dir);
  const times = { first: [], again: [] };
  let timeline = null;
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.newContext({ viewport: STAGE });
    await context.addInitScript(instrument);
    const page = await context.newPage();
    for (const visit of ["first", "again"]) {
      if (visit === "first") await page.goto(`${server.url}?seed=${SEED}`);
      else await page.reload();
      await page.waitForFunction(() => window.firstDrawnAt !== null, null, { timeout: 30000 });
      times[visit].push(await page.evaluate(() => window.firstDrawnAt));
      if (visit === "first" && i === RUNS - 1) {
        timeline = await page.evaluate(() => performance.getEntriesByType("resource").map((r) => [new URL(r.name).pathname, r.startTime, r.responseEnd])
          .concat([["(document parsed)", 0, performance.getEntriesByType("navigation")[0].domContentLoadedEventEnd]]));
      }
      if (visit === "first") await page.waitForFunction(() => navigator.serviceWorker?.controller !== null, null, { timeout: 30000 }).catch(() => {});
    }
    await context.close();
  }
  await server.stop();
  console.log(`\nNavigation to the first drawn frame, ${RUNS} fresh browsers:`);
  printTimeline(timeline);
  for (const [visit, t] of Object.entries(times)) {
    console.log(`  ${visit === "first" ? "first visit " : "second visit"}: median ${median(t).toFixed(0)} ms, worst ${Math.max(...t).toFixed(0)} ms (${t.map((x) => x.toFixed(0)).join(", ")}): ${verdict(Math.max(...t) <= TARGETS.firstFrameMs)} the target of ${TARGETS.firstFrameMs} ms`);
  }
}

function printTimeline(timeline) {
  console.log("  where the last first visit's time went (ms after navigation: request start, response end):");
  for (const [path, start, end] of timeline.sort((a, b) => a[2] - b[2])) console.log(`    ${path.padEnd(30)} ${start.toFixed(0).padStart(6)} ${end.toFixed(0).padStart(6)}`);
}

async function scriptTime(page, cdp, ticksWanted, move) {
  const metric = async () => Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const before = await metric();
  const f0 = await page.evaluate(() => window.dressup.frames);
  let angle = 0;
  while ((await page.evaluate(() => window.dressup.frames)) < f0 + ticksWanted) {
    if (move) {
      angle += 0.2;
      await page.mouse.move(700 + 150 * Math.cos(angle), 380 + 200 * Math.sin(angle));
    } else {
      await page.waitForTimeout(100);
    }
  }
  const after = await metric();
  const ticks = (await page.evaluate(() => window.dressup.frames)) - f0;
  return { ticks, script: (1000 * (after.ScriptDuration - before.ScriptDuration)) / ticks, task: (1000 * (after.TaskDuration - before.TaskDuration)) / ticks };
}

async function dressupFrames(browser, dir, deviceScaleFactor) {
  const route = routeFor({ tiles: false });
  const desktop = playNative(route, workDir("desktop-route"));
  const server = await serveBuild(dir);
  const context = await browser.newContext({ viewport: STAGE, deviceScaleFactor });
  await context.addInitScript(instrument);
  const page = await context.newPage();
  const game = new GamePage(page);
  await game.open(`${server.url}?seed=${SEED}`);
  let memory = 0;
  const trace = [];
  // Wasm memory never shrinks: what it has grown to when a screen is left is that screen's high-water mark.
  const readMemory = async (where) => {
    const now = await page.evaluate(() => Math.max(0, ...window.wasmMemories.map((m) => m.buffer.byteLength)));
    memory = Math.max(memory, now);
    trace.push(`${where} ${(now / 2 ** 20).toFixed(1)}`);
  };
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable", { timeDomain: "threadTicks" });
  const metric = async () => Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  // The wait after a next_button is a cover transition (about 95 ticks): its script time per tick.
  const covers = [];
  let screen = "preloader";
  for (const [i, step] of route.entries()) {
    const cover = step.wait && route[i - 1]?.click === "next_button";
    const before = cover ? await metric() : null;
    const f0 = cover ? await page.evaluate(() => window.dressup.frames) : 0;
    if (step.wait) await game.waitTicks(step.wait);
    if (cover) {
      const after = await metric();
      const ticks = (await page.evaluate(() => window.dressup.frames)) - f0;
      covers.push({ from: screen, ticks, script: (1000 * (after.ScriptDuration - before.ScriptDuration)) / ticks,
                    task: (1000 * (after.TaskDuration - before.TaskDuration)) / ticks });
    }
    if (step.shot === "dressup") break;
    if (step.shot) screen = step.shot.replace(/-.*/, "");
    const tree = () => readTree(`${desktop.dir}/step-${i}.json`);
    if (step.click) await readMemory(`${screen} (before ${step.click})`);
    if (step.click) await game.press(tree(), step.click);
    if (step.key) await game.typeKey(step.key);
  }
  const still = await scriptTime(page, cdp, STEADY_TICKS, false);
  const moving = await scriptTime(page, cdp, STEADY_TICKS, true);
  await readMemory("dress-up");
  await context.close();
  await server.stop();
  console.log(`\nThe dress-up's steady frame at a device pixel ratio of ${deviceScaleFactor} (stage ticks at 30 per second; main-thread script and task time per tick):`);
  for (const [label, r] of [["pointer still ", still], ["pointer moving", moving]]) {
    console.log(`  ${label}: ${r.script.toFixed(2)} ms script, ${r.task.toFixed(2)} ms all tasks, over ${r.ticks} ticks: ${verdict(r.script <= TARGETS.scriptMsPerFrame)} the target of ${TARGETS.scriptMsPerFrame} ms`);
  }
  for (const c of covers) console.log(`  cover transition from the ${c.from}: ${c.script.toFixed(2)} ms script, ${c.task.toFixed(2)} ms all tasks per tick, over ${c.ticks} ticks`);
  console.log(`  wasm memory after the route to the dress-up: ${(memory / 2 ** 20).toFixed(1)} MiB: ${memory ? verdict(memory <= TARGETS.wasmBytes) : "NOT FOUND (no wasm memory seen)"} the target of 64 MiB`);
  console.log(`    high-water MiB by screen: ${trace.join(", ")}`);
}

const list = (v, d) => (v || d).split(",").filter(Boolean);

async function devices(browser, dir) {
  const runs = [];
  for (const device of list(process.env.DEVICE, "tablet"))
    for (const ratio of list(process.env.DPR, "1,2,3").map(Number))
      for (const cpu of list(process.env.CPU, "1,4").map(Number)) {
        const r = await deviceRun(browser, dir, { device, ratio, cpu, query: process.env.QUERY || "" });
        printDeviceRun(r);
        if (process.env.SHOTS) {
          mkdirSync(process.env.SHOTS, { recursive: true });
          const base = join(process.env.SHOTS, `${device}-dpr${ratio}-cpu${cpu}-${r.mode}`);
          writeFileSync(`${base}-dressup.png`, r.dressupShot);
          writeFileSync(`${base}-saved.png`, r.savedShot);
          console.log(`  screenshots ${base}-dressup.png, ${base}-saved.png`);
        }
        runs.push(r);
      }
  printDeviceTable(runs);
}

const dir = webBuild();
const browser = await launchBrowser();
if (process.argv[2] === "devices") {
  try {
    console.log(`Measuring ${dir} as devices (chromium ${browser.version()})`);
    await devices(browser, dir);
  } finally {
    await browser.close();
  }
  process.exit(0);
}
try {
  console.log(`Measuring ${dir} (chromium ${browser.version()})`);
  sizeTable(dir);
  await firstVisit(browser, dir);
  await firstFrames(browser, dir);
  for (const ratio of RATIOS) await dressupFrames(browser, dir, ratio);
} finally {
  await browser.close();
}
