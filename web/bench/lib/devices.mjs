// The game played as on the tablets and phones children have: a touch screen of pixel ratio 1 to 3
// and a CPU several times slower, through Chromium's own throttle (DevTools' Emulation.
// setCPUThrottlingRate). Each run plays the route once and measures its phases: the cover into the
// dress-up, the dress-up standing still, page turns of its item buttons, and a tap on save. Times are
// wall-clock on the throttled main thread (what the device's player waits for).
import { STAGE, GamePage } from "../../tests/lib/game.mjs";
import { playNative, readTree, SEED } from "../../tests/lib/native.mjs";
import { routeFor } from "../../tests/lib/route.mjs";
import { serveBuild } from "../../tests/lib/servers.mjs";
import { workDir } from "../../tests/lib/setup.mjs";
import { instrument } from "./instrument.mjs";

export const DEVICES = { tablet: STAGE, phone: { width: 844, height: 390 } };
const TURNS = 6;
const TURN_TICKS = 30;
const SAVE_WATCH_MS = 5000;
const STEADY_TICKS = 150;

const quantile = (xs, q) => (xs.length ? [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))] : NaN);
const mean = (xs) => (xs.length ? xs.reduce((s, x) => s + x, 0) / xs.length : NaN);
const gapsOf = (ticks) => ticks.slice(1).map((t, i) => t - ticks[i]);

// Stage ticks as the page shows them, each with its time, and the time of every input handler.
function recorder() {
  window.benchTicks = [];
  window.benchHandlers = [];
  // Per tick, for TRACE: script time in animation frame callbacks, GPU uploads and pixels read back.
  window.benchTrace = [];
  const work = { rafMs: 0, readPixels: 0 };
  let last = -1;
  const watch = (now) => {
    const frames = window.dressup?.frames ?? -1;
    if (frames !== last) {
      last = frames;
      window.benchTicks.push(now);
      const gpu = window.dressup?.gpu;
      window.benchTrace.push({ t: now, frames, rafMs: work.rafMs, readPixels: work.readPixels,
                               uploads: gpu?.uploads ?? 0, uploadedBytes: gpu?.uploadedBytes ?? 0 });
    }
    requestAnimationFrame(watch);
  };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const t0 = performance.now();
    try { callback(t); } finally { work.rafMs += performance.now() - t0; }
  });
  const read = CanvasRenderingContext2D.prototype.getImageData;
  CanvasRenderingContext2D.prototype.getImageData = function (x, y, w, h, ...rest) {
    work.readPixels += w * h;
    return read.call(this, x, y, w, h, ...rest);
  };
  requestAnimationFrame(watch);
  const timed = /^(pointer|touch|mouse|click)/;
  const add = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (type, listener, options) {
    if (!timed.test(type) || typeof listener !== "function") return add.call(this, type, listener, options);
    const wrapped = function (...args) {
      const t0 = performance.now();
      try { return listener.apply(this, args); } finally { window.benchHandlers.push({ type, at: t0, ms: performance.now() - t0 }); }
    };
    return add.call(this, type, wrapped, options);
  };
}

class Run {
  constructor(page, cdp, browserCdp) {
    this.page = page;
    this.cdp = cdp;
    this.browserCdp = browserCdp;
  }
  // CPU seconds the GPU process has used (SwiftShader draws there).
  async gpuSeconds() {
    const { processInfo } = await this.browserCdp.send("SystemInfo.getProcessInfo");
    return processInfo.filter((p) => p.type === "GPU").reduce((s, p) => s + p.cpuTime, 0);
  }
  async metric() {
    return Object.fromEntries((await this.cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  }
  async mark() {
    const [m, t, frames] = [await this.metric(), await this.page.evaluate(() => performance.now()), await this.page.evaluate(() => window.dressup.frames)];
    return { script: m.ScriptDuration, task: m.TaskDuration, t, frames, gpu: await this.gpuSeconds() };
  }
  // What happened between two marks: stage ticks, wall time, script per tick, gaps between ticks.
  async between(a, b) {
    const ticks = await this.page.evaluate(([t0, t1]) => window.benchTicks.filter((t) => t >= t0 && t <= t1), [a.t, b.t]);
    const trace = process.env.TRACE
      ? await this.page.evaluate(([t0, t1]) => window.benchTrace.filter((e) => e.t >= t0 && e.t <= t1), [a.t, b.t]) : null;
    const gaps = gapsOf(ticks);
    const n = Math.max(1, b.frames - a.frames);
    return {
      ticks: b.frames - a.frames, wallMs: b.t - a.t,
      scriptMs: (1000 * (b.script - a.script)) / n, taskMs: (1000 * (b.task - a.task)) / n, gpuMs: (1000 * (b.gpu - a.gpu)) / n,
      gapP95: quantile(gaps, 0.95), gapMax: gaps.length ? Math.max(...gaps) : NaN, gapMean: mean(gaps), trace,
    };
  }
}

async function memory(page) {
  return page.evaluate(() => ({
    wasm: Math.max(0, ...window.wasmMemories.map((m) => m.buffer.byteLength)),
    gpu: window.dressup.gpu ? { ...window.dressup.gpu } : null,
  }));
}

// One device, pixel ratio and throttle: the route to the end screen's save, measured on the way.
export async function deviceRun(browser, dir, { device, ratio, cpu, query = "" }) {
  const route = routeFor({ tiles: true });
  const desktop = playNative(route, workDir("desktop-route-touch"));
  const server = await serveBuild(dir);
  const viewport = DEVICES[device];
  const context = await browser.newContext({ viewport, deviceScaleFactor: ratio, hasTouch: true });
  await context.addInitScript(instrument);
  await context.addInitScript(recorder);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
  await cdp.send("Performance.enable");
  const run = new Run(page, cdp, await browser.newBrowserCDPSession());
  const game = new GamePage(page, { touch: true });
  const out = { device, ratio, cpu };
  try {
    await game.open(`${server.url}?seed=${SEED}${query}`);
    await page.waitForFunction(() => window.firstDrawnAt !== null, null, { timeout: 60000 });
    out.firstFrameMs = await page.evaluate(() => window.firstDrawnAt);
    let screen = "preloader";
    for (const [i, step] of route.entries()) {
      game.step = `step ${i}`;
      const intoDressup = step.wait && route[i - 1]?.click === "next_button" && route[i + 1]?.shot === "dressup";
      const profiling = intoDressup && process.env.PROFILE === "cover";
      if (profiling) await startProfile(run);
      const a = intoDressup ? await run.mark() : null;
      if (step.wait) await game.waitTicks(step.wait);
      if (intoDressup) out.cover = await run.between(a, await run.mark());
      if (profiling) out.cover.profile = await stopProfile(run);
      if (step.shot === "dressup") {
        out.steady = await steady(run, game);
        out.turn = await pageTurns(run, game);
        out.dressupShot = await page.screenshot();
      }
      if (step.shot) screen = step.shot.replace(/-.*/, "");
      const tree = () => readTree(`${desktop.dir}/step-${i}.json`);
      if (step.click) await game.press(tree(), step.click);
      if (step.key) await game.typeKey(step.key);
      if (step.save) {
        out.save = await save(run, game, tree());
        out.savedShot = await page.screenshot();
      }
    }
    out.memory = await memory(page);
    out.mode = await page.evaluate(() => window.dressup.gpu?.mode || "canvas");
    out.screen = screen;
  } finally {
    await context.close();
    await server.stop();
  }
  return out;
}

async function steady(run, game) {
  const a = await run.mark();
  await game.waitTicks((await game.frames()) - game.base + STEADY_TICKS);
  return run.between(a, await run.mark());
}

// Turns the item buttons' page forward and back, each turn given time to settle.
async function pageTurns(run, game) {
  const profiling = process.env.PROFILE === "turns";
  if (profiling) await startProfile(run);
  const a = await run.mark();
  for (let k = 0; k < TURNS; k++) {
    const name = k % 2 ? "prevMove" : "nextMove";
    const at = await run.page.evaluate((n) => window.dressup.locate(n), name);
    if (!at) throw new Error(`the dress-up shows no '${name}'`);
    await run.page.touchscreen.tap(at.x, at.y);
    game.base = await game.frames();
    await game.waitTicks(TURN_TICKS);
  }
  const turns = await run.between(a, await run.mark());
  if (profiling) turns.profile = await stopProfile(run);
  return turns;
}

// The functions that took the most time themselves in a sampled profile, and their milliseconds.
function topSelf(profile, count) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  profile.samples.forEach((id, i) => {
    const f = byId.get(id).callFrame, key = `${f.functionName || "(anonymous)"} ${f.url ? f.url.replace(/.*\//, "") : ""}`.trim();
    self.set(key, (self.get(key) || 0) + profile.timeDeltas[i] / 1000);
  });
  return [...self].filter(([k]) => !/^\((idle|program|garbage collector)\)/.test(k)).sort((a, b) => b[1] - a[1]).slice(0, count);
}

async function startProfile(run) {
  await run.cdp.send("Profiler.enable");
  await run.cdp.send("Profiler.setSamplingInterval", { interval: 100 });
  await run.cdp.send("Profiler.start");
}

const stopProfile = async (run) => topSelf((await run.cdp.send("Profiler.stop")).profile, 25);

// A tap on save: time inside the input handlers, then the frames until the picture is kept and a
// little after. With PROFILE set, Chromium's sampling profiler records the tap's first second.
async function save(run, game, tree) {
  const savedBefore = await run.page.evaluate(() => window.dressup.saved.length);
  const h0 = await run.page.evaluate(() => window.benchHandlers.length);
  const profiling = process.env.PROFILE === "save" || process.env.PROFILE === "1";
  if (profiling) await startProfile(run);
  const a = await run.mark();
  await game.press(tree, "save_button");
  let profile = null;
  if (profiling) {
    await run.page.waitForTimeout(1000);
    profile = await stopProfile(run);
  }
  const savedAt = await run.page.waitForFunction((n) => window.dressup.saved.length > n && performance.now(), savedBefore, { timeout: 60000 })
    .then((h) => h.jsonValue());
  await run.page.waitForTimeout(SAVE_WATCH_MS);
  const b = await run.mark();
  const handlers = await run.page.evaluate((n) => window.benchHandlers.slice(n), h0);
  return { ...(await run.between(a, b)), handlerMs: Math.max(0, ...handlers.map((h) => h.ms)), savedAfterMs: savedAt - a.t, profile };
}

const f = (x, d = 1) => (Number.isFinite(x) ? x.toFixed(d) : "-");
const mib = (b) => (b / 2 ** 20).toFixed(1);

export function printDeviceRun(r) {
  console.log(`\n${r.device} ${DEVICES[r.device].width}x${DEVICES[r.device].height}, pixel ratio ${r.ratio}, CPU x${r.cpu} (${r.mode}):`);
  console.log(`  first drawn frame ${f(r.firstFrameMs, 0)} ms`);
  const phase = (label, p) => p && console.log(`  ${label.padEnd(11)} ${String(p.ticks).padStart(4)} ticks in ${f(p.wallMs / 1000, 2)} s (${f((1000 * p.ticks) / p.wallMs)} ticks/s), frame gaps p95 ${f(p.gapP95, 0)} ms, max ${f(p.gapMax, 0)} ms; script ${f(p.scriptMs, 2)} ms a tick, all tasks ${f(p.taskMs, 2)} ms, GPU process ${f(p.gpuMs, 2)} ms CPU`);
  phase("cover", r.cover);
  phase("steady", r.steady);
  phase("page turns", r.turn);
  phase("save", r.save);
  if (r.save) console.log(`  save: ${f(r.save.handlerMs)} ms in the input handler, picture kept ${f(r.save.savedAfterMs, 0)} ms after the tap`);
  const printProfile = (title, profile) => {
    if (!profile) return;
    console.log(`  ${title}, functions by their own time (ms, under the profiler):`);
    for (const [name, ms] of profile) console.log(`    ${ms.toFixed(1).padStart(7)} ${name.slice(0, 100)}`);
  };
  printProfile("the cover", r.cover?.profile);
  printProfile("the page turns", r.turn?.profile);
  for (const [label, p] of [["cover", r.cover], ["page turns", r.turn], ["save", r.save]]) {
    if (!p?.trace) continue;
    console.log(`  ${label}, tick by tick: gap ms, animation frame script ms, uploads (MiB), pixels read back (M)`);
    p.trace.slice(1).forEach((e, i) => {
      const b = p.trace[i];
      console.log(`    ${String(e.frames).padStart(5)} ${f(e.t - b.t, 0).padStart(4)} ${f(e.rafMs - b.rafMs).padStart(6)} ${String(e.uploads - b.uploads).padStart(3)} (${mib(e.uploadedBytes - b.uploadedBytes)}) ${f((e.readPixels - b.readPixels) / 1e6, 2)}`);
    });
  }
  printProfile("the save's first second", r.save?.profile);
  if (r.memory) {
    const gpu = r.memory.gpu;
    console.log(`  memory: wasm ${mib(r.memory.wasm)} MiB${gpu ? `, textures ${mib(gpu.textureBytes)} MiB in ${gpu.textures} (budget ${mib(gpu.budgetBytes)} MiB, most ${mib(gpu.mostTextureBytes)} MiB)` : ""}`);
  }
}

export function printDeviceTable(runs) {
  console.log("\n| device | ratio | CPU | mode | cover s (ticks/s) | cover gap p95/max ms | cover script ms/tick | cover GPU process ms/tick | steady script ms/tick | turn gap mean/p95/max ms | save handler ms | save gap p95/max ms | wasm MiB | textures MiB | first frame ms |");
  console.log("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|");
  for (const r of runs) {
    const c = r.cover, s = r.steady, t = r.turn, v = r.save, gpu = r.memory?.gpu;
    console.log(`| ${r.device} | ${r.ratio} | x${r.cpu} | ${r.mode} | ${f(c?.wallMs / 1000, 1)} (${f((1000 * c?.ticks) / c?.wallMs)}) | ${f(c?.gapP95, 0)}/${f(c?.gapMax, 0)} | ${f(c?.scriptMs)} | ${f(c?.gpuMs)} | ${f(s?.scriptMs, 2)} | ${f(t?.gapMean, 0)}/${f(t?.gapP95, 0)}/${f(t?.gapMax, 0)} | ${f(v?.handlerMs)} | ${f(v?.gapP95, 0)}/${f(v?.gapMax, 0)} | ${r.memory ? mib(r.memory.wasm) : "-"} | ${gpu ? mib(gpu.mostTextureBytes) : "-"} | ${f(r.firstFrameMs, 0)} |`);
  }
}
