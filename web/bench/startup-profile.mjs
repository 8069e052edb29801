// Where the browser build's start-up goes: Chromium's sampling profiler from navigation to the
// first drawn frame of a fresh visit (no service worker), served from 127.0.0.1. Prints the
// time of the program's phases (runtime set-up, main, the first frame), the time spent crossing
// between JavaScript and wasm, and the functions that took the most time themselves; writes the
// profile for Chrome's DevTools (Performance panel, "Load profile").
//   node web/bench/startup-profile.mjs [OUT.cpuprofile]
// As a slow tablet or phone: DEVICE (tablet, phone), DPR (the pixel ratio) and CPU (Chromium's
// throttle rate), e.g. DEVICE=tablet DPR=3 CPU=4; WEB_BUILD names another build.
// Wasm functions have names only in a build linked with them: configure build/wasm with
// -DDRESSUP_WEB_PROFILING=ON (emcmake cmake -S . -B build/wasm -DDRESSUP_WEB_PROFILING=ON), ./dev web.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser } from "../tests/lib/browser.mjs";
import { SEED } from "../tests/lib/native.mjs";
import { serveBuild } from "../tests/lib/servers.mjs";
import { webBuild, workDir } from "../tests/lib/setup.mjs";
import { DEVICES } from "./lib/devices.mjs";
import { instrument } from "./lib/instrument.mjs";

const DEVICE = process.env.DEVICE || "tablet";
const RATIO = Number(process.env.DPR || 1);
const CPU = Number(process.env.CPU || 1);

// The emscripten runtime's own functions that each phase runs under.
const PHASES = [["runtime set-up (static constructors, files)", "initRuntime"], ["main (library, first screen)", "callMain"],
  ["frames (the first one drawn)", "tick"]];
const TOP = 25;

async function record(dir) {
  const server = await serveBuild(dir);
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ viewport: DEVICES[DEVICE], deviceScaleFactor: RATIO, hasTouch: Boolean(process.env.DEVICE),
                                               serviceWorkers: "block" });
    await context.addInitScript(instrument);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    if (CPU > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: CPU });
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
    await cdp.send("Profiler.start");
    await page.goto(`${server.url}?seed=${SEED}`);
    await page.waitForFunction(() => window.firstDrawnAt !== null, null, { timeout: 30000 });
    const { profile } = await cdp.send("Profiler.stop");
    return { profile, firstDrawn: await page.evaluate(() => window.firstDrawnAt) };
  } finally {
    await browser.close();
    await server.stop();
  }
}

// Self and inclusive milliseconds of every node of the profile.
function times(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  profile.samples.forEach((id, i) => self.set(id, (self.get(id) || 0) + profile.timeDeltas[i] / 1000));
  const total = new Map();
  const inclusive = (n) => {
    if (!total.has(n.id)) total.set(n.id, (self.get(n.id) || 0) + (n.children || []).reduce((s, c) => s + inclusive(byId.get(c)), 0));
    return total.get(n.id);
  };
  profile.nodes.forEach(inclusive);
  return { byId, self, total };
}

// Inclusive time under the outermost frames of that name.
function phaseTime({ byId, total }, profile, name) {
  let sum = 0;
  const walk = (n) => {
    if (n.callFrame.functionName === name) { sum += total.get(n.id); return; }
    (n.children || []).forEach((c) => walk(byId.get(c)));
  };
  walk(profile.nodes[0]);
  return sum;
}

function report(profile, firstDrawn) {
  const t = times(profile);
  console.log(`${DEVICE}, pixel ratio ${RATIO}, CPU x${CPU}: first drawn frame ${firstDrawn.toFixed(0)} ms after navigation (under the profiler, which slows script)`);
  for (const [label, name] of PHASES) console.log(`  ${label.padEnd(46)} ${phaseTime(t, profile, name).toFixed(1).padStart(7)} ms`);
  const bySelf = new Map();
  for (const n of profile.nodes) {
    const key = n.callFrame.functionName || "(anonymous)";
    bySelf.set(key, (bySelf.get(key) || 0) + (t.self.get(n.id) || 0));
  }
  // emscripten's invoke_* wrappers and the engine's own entry and exit stubs.
  const crossing = [...bySelf].filter(([k]) => /^(js-to-wasm|wasm-to-js|invoke_)/.test(k)).reduce((s, [, v]) => s + v, 0);
  console.log(`  ${"crossings between JavaScript and wasm".padEnd(46)} ${crossing.toFixed(1).padStart(7)} ms`);
  console.log(`the ${TOP} functions that took the most time themselves (ms):`);
  for (const [name, ms] of [...bySelf].sort((a, b) => b[1] - a[1]).slice(0, TOP)) {
    console.log(`  ${ms.toFixed(1).padStart(7)} ${name.length > 110 ? `${name.slice(0, 110)}…` : name}`);
  }
}

const out = process.argv[2] || join(workDir("startup-profile"), "startup.cpuprofile");
const { profile, firstDrawn } = await record(webBuild());
writeFileSync(out, JSON.stringify(profile));
report(profile, firstDrawn);
console.log(`profile written to ${out}`);
