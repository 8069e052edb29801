// The game's sound in a page: nothing starts before the player's first key or tap (browsers
// allow no sound before one), then the mixer's frames flow through an AudioWorklet. And the
// worklet's processor alone, driven block by block as the audio thread drives it: it plays
// the frames it is given in order, at the context's rate, and keeps asking ahead.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, it } from "node:test";
import vm from "node:vm";
import { watchPage } from "./lib/browser.mjs";
import { STAGE } from "./lib/game.mjs";
import { ROOT } from "./lib/native.mjs";
import { servedBuildAndBrowser } from "./lib/setup.mjs";

const WORKLET = join(ROOT, "src", "runtime", "web", "page", "audio-worklet.js");
const BLOCK = 128;

// The processor class the module registers, in a scope standing in for AudioWorkletGlobalScope.
function processorAt(sampleRate, processorOptions) {
  const registered = {};
  class AudioWorkletProcessor {
    constructor() {
      this.port = { sent: [], postMessage(m) { this.sent.push(m); }, onmessage: null };
    }
  }
  const scope = { AudioWorkletProcessor, sampleRate, registerProcessor: (name, cls) => { registered[name] = cls; } };
  vm.runInNewContext(readFileSync(WORKLET, "utf8"), scope);
  const Processor = registered["dressup-mixer"];
  assert.ok(Processor, "the module registers no 'dressup-mixer'");
  const p = new Processor({ processorOptions });
  return {
    p,
    // The frames the processor asked for since the last call, and the count of starved blocks
    // its last request told.
    asks() { return p.port.sent.splice(0).map((m) => { this.told = m.starved; return m.want; }); },
    starved() { this.asks(); return this.told; },
    give(samples) { p.port.onmessage({ data: Float32Array.from(samples) }); },
    // One block of output per channel.
    block(channels) {
      const out = Array.from({ length: channels }, () => new Float32Array(BLOCK));
      assert.equal(p.process([], [out]), true);
      return out;
    },
  };
}

// Stereo frames whose left channel counts up from `from` and right channel counts down.
function stereoRamp(from, frames) {
  const samples = [];
  for (let i = 0; i < frames; i++) samples.push(from + i, -(from + i));
  return samples;
}

describe("the sound worklet's processor", () => {
  const options = { rate: 44100, channels: 2, ahead: 512, least: 128 };

  it("asks for its queue's worth at once, then for what each block used", () => {
    const w = processorAt(44100, options);
    assert.deepEqual(w.asks(), [512]);
    w.give(stereoRamp(0, 512));
    w.block(2);
    assert.deepEqual(w.asks(), [BLOCK]);
    // What it asked for but has not received counts as queued: no second request for it.
    w.block(2);
    assert.deepEqual(w.asks(), [BLOCK]);
    assert.deepEqual(w.starved(), 0);
  });

  it("plays the frames it is given in order, each channel its own, across messages", () => {
    const w = processorAt(44100, options);
    w.give(stereoRamp(0, 100));
    w.give(stereoRamp(100, 412));
    const played = [w.block(2), w.block(2)];
    // (+ 0 makes a negative zero plain.)
    const channel = (c) => played.flatMap((b) => [...b[c]]).map((v) => v + 0);
    // One frame of silence leads, where the output starts from nothing.
    assert.deepEqual(channel(0), [0, ...Array.from({ length: 2 * BLOCK - 1 }, (_, i) => i)]);
    assert.deepEqual(channel(1), channel(0).map((v) => 0 - v + 0));
  });

  it("is silent while starved and goes on from the frame it stopped at", () => {
    const w = processorAt(44100, options);
    w.give(stereoRamp(1, 64));
    // The last frame given waits for the one after it (the output runs a frame behind).
    const first = w.block(2)[0];
    assert.deepEqual([...first.slice(0, 64)], [0, ...Array.from({ length: 63 }, (_, i) => i + 1)]);
    assert.ok(first.slice(64).every((v) => v === 0), "sound past the frames given");
    assert.ok(w.block(2)[0].every((v) => v === 0));
    w.give(stereoRamp(65, 448));
    assert.deepEqual([...w.block(2)[0].slice(0, 3)], [64, 65, 66]);
    assert.equal(w.starved(), 2, "the two blocks that ran short");
  });

  const RATES = [
    // context rate, output steps per source frame
    { context: 48000, step: 44100 / 48000 },
    { context: 22050, step: 2 },
  ];
  for (const { context, step } of RATES) {
    it(`resamples the mixer's 44.1 kHz to a context at ${context} Hz`, () => {
      const w = processorAt(context, { ...options, ahead: 4096 });
      w.give(stereoRamp(0, 4096));
      const left = [...w.block(2)[0], ...w.block(2)[0]];
      // A ramp stays a ramp: every output sample lies `step` source frames past the one before
      // (after the first few, which start from silence).
      for (let i = 3; i < left.length; i++) {
        assert.ok(Math.abs(left[i] - left[i - 1] - step) < 1e-3, `sample ${i}: ${left[i - 1]} then ${left[i]}`);
      }
    });
  }
});

describe("the sound in Chromium", () => {
  const env = servedBuildAndBrowser();

  // Records, before the page's scripts run, every audio context and node the page makes.
  function recordAudio() {
    window.audioMade = { contexts: 0, worklets: [], scriptProcessors: 0 };
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
      constructor(...args) { super(...args); window.audioMade.contexts++; }
      createScriptProcessor(...args) { window.audioMade.scriptProcessors++; return super.createScriptProcessor(...args); }
    };
    const Node = window.AudioWorkletNode;
    window.AudioWorkletNode = class extends Node {
      constructor(context, name, options) { super(context, name, options); window.audioMade.worklets.push(name); }
    };
  }

  const GESTURES = [
    { name: "a key", options: { viewport: STAGE }, gesture: (page) => page.keyboard.press("KeyA") },
    { name: "a tap", options: { viewport: STAGE, hasTouch: true, isMobile: true }, gesture: (page) => page.touchscreen.tap(20, 20) },
  ];

  for (const { name, options, gesture } of GESTURES) {
    it(`starts after ${name}, through an AudioWorklet, and keeps flowing`, { timeout: 60000 }, async () => {
      const context = await env.browser.newContext(options);
      await context.addInitScript(recordAudio);
      const page = await context.newPage();
      const faults = watchPage(page);
      try {
        await page.goto(env.server.url);
        await page.waitForFunction(() => window.dressup?.drawn > 0, null, { timeout: 30000 });
        // Some frames pass without a gesture: still no sound, no context.
        await page.waitForFunction(() => window.dressup.frames >= 10, null, { timeout: 30000 });
        const before = await page.evaluate(() => ({ audio: window.dressup.audio, frames: window.dressup.audioFrames, made: window.audioMade }));
        assert.deepEqual(before, { audio: "waiting", frames: 0, made: { contexts: 0, worklets: [], scriptProcessors: 0 } });
        await gesture(page);
        await page.waitForFunction(() => window.dressup.audio === "playing", null, { timeout: 15000 });
        // Past the queue the worklet first asks for, frames flow only as it plays them.
        await page.waitForFunction(() => window.dressup.audioFrames > 3 * 4096, null, { timeout: 15000 });
        const after = await page.evaluate(() => window.audioMade);
        assert.deepEqual(after, { contexts: 1, worklets: ["dressup-mixer"], scriptProcessors: 0 });
        assert.deepEqual(faults, []);
      } finally {
        await context.close();
      }
    });
  }
});
