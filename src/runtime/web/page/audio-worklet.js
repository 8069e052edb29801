// The game's sound on the audio thread. The mixer runs in the program on the page's thread; its
// frames come here by message and play from a queue kept a few blocks ahead, so a slow frame of
// the page is not heard. The processor asks for more as the queue drains ({ want: frames,
// starved: blocks it has played silent so far for want of frames }).
// A context running at another rate than the mixer's gets the frames resampled linearly.
'use strict';

class MixerOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.channels = o.channels;
    this.step = o.rate / sampleRate;
    // Source frames to keep queued or asked for, and the smallest request worth a message.
    this.ahead = o.ahead;
    this.least = o.least;
    this.chunks = [];
    this.offset = 0;  // the next frame's place in chunks[0]
    this.queued = 0;
    this.asked = 0;
    this.starved = 0;
    // Output lies `frac` of the way from the frame `last` to the frame `next`.
    this.last = new Float32Array(this.channels);
    this.next = new Float32Array(this.channels);
    this.frac = 1;
    this.port.onmessage = (e) => this.receive(e.data);
    this.ask();
  }

  receive(samples) {
    const frames = samples.length / this.channels;
    this.asked -= frames;
    if (frames > 0) {
      this.chunks.push(samples);
      this.queued += frames;
    }
  }

  ask() {
    const want = this.ahead - this.queued - this.asked;
    if (want < this.least) return;
    this.asked += want;
    this.port.postMessage({ want: want, starved: this.starved });
  }

  // Moves on by one source frame; false when none has arrived.
  advance() {
    if (!this.queued) return false;
    const chunk = this.chunks[0], n = this.channels, at = this.offset * n;
    for (let c = 0; c < n; c++) {
      this.last[c] = this.next[c];
      this.next[c] = chunk[at + c];
    }
    this.queued--;
    if (++this.offset * n >= chunk.length) {
      this.chunks.shift();
      this.offset = 0;
    }
    return true;
  }

  process(inputs, outputs) {
    const out = outputs[0], frames = out[0].length;
    for (let i = 0; i < frames; i++) {
      while (this.frac >= 1) {
        // Starved: silence until frames come, then on from where it stopped.
        if (!this.advance()) {
          for (const channel of out) channel.fill(0, i);
          this.starved++;
          this.ask();
          return true;
        }
        this.frac -= 1;
      }
      for (let c = 0; c < out.length; c++) {
        const k = Math.min(c, this.channels - 1);
        out[c][i] = this.last[k] + (this.next[k] - this.last[k]) * this.frac;
      }
      this.frac += this.step;
    }
    this.ask();
    return true;
  }
}

registerProcessor('dressup-mixer', MixerOutput);
