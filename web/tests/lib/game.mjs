// Drives the game in a page as a player would: real pointer, touch and key events at the places
// the desktop program's display tree names. Everything the page itself must offer a test is
// here: `window.dressup.ready` and `window.dressup.frames` (stage ticks so far); the route also
// reads `window.dressup.audio`, and checks each press against `window.dressup.locate(name)` where the
// page offers it.
import { centreOf } from "./native.mjs";
import { decodePng, shrink } from "./images.mjs";

export const STAGE = { width: 1024, height: 768 };
const TICK_MS = 1000 / 30;

export class GamePage {
  constructor(page, { touch = false } = {}) {
    this.page = page;
    this.touch = touch;
    this.base = 0;
    // What the test is doing, for its error messages.
    this.step = "";
    // Presses whose node the page places elsewhere than the desktop program does.
    this.layoutFaults = [];
  }

  async open(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.dressup?.ready === true, null, { timeout: 30000 });
    this.base = 0;
  }

  frames() {
    return this.page.evaluate(() => window.dressup.frames);
  }

  // Waits until `ticks` stage ticks have passed since the last press (or since the start).
  async waitTicks(ticks) {
    const target = this.base + ticks;
    // A busy machine slows the page's frame loop; only a stalled one should fail here.
    const timeout = Math.max(20000, 20 * ticks * TICK_MS);
    try {
      await this.page.waitForFunction((t) => window.dressup.frames >= t, target, { timeout, polling: "raf" });
    } catch (e) {
      const state = await this.page.evaluate(() => JSON.stringify(window.dressup)).catch(() => "unreadable");
      throw new Error(`${this.step}: the page did not reach stage tick ${target} in ${timeout} ms (window.dressup: ${state})`);
    }
  }

  async stageToPage(point) {
    const box = await this.page.locator("canvas").first().boundingBox();
    if (!box) throw new Error("the game's canvas is not on the page");
    // Letterboxed: the stage keeps its shape inside the canvas.
    const scale = Math.min(box.width / STAGE.width, box.height / STAGE.height);
    return {
      x: box.x + (box.width - STAGE.width * scale) / 2 + point.x * scale,
      y: box.y + (box.height - STAGE.height * scale) / 2 + point.y * scale,
    };
  }

  async press(tree, name) {
    const at = centreOf(tree, name);
    if (!at) throw new Error(`the desktop program shows no '${name}' here`);
    const p = await this.stageToPage(at);
    await this.checkPlace(name, p);
    if (this.touch) await this.page.touchscreen.tap(p.x, p.y);
    else await this.page.mouse.click(p.x, p.y);
    this.base = await this.frames();
  }

  // Where the page itself has the node (dressup.locate, where the page offers it) must be where
  // the desktop's tree has it.
  async checkPlace(name, expected) {
    const found = await this.page.evaluate((n) => (typeof window.dressup.locate === "function" ? { at: window.dressup.locate(n) } : null), name);
    if (!found) return;
    const at = found.at;
    if (!at) this.layoutFaults.push(`${this.step}: the page shows no visible '${name}'`);
    else if (Math.hypot(at.x - expected.x, at.y - expected.y) > 2) {
      this.layoutFaults.push(`${this.step}: '${name}' is at (${at.x.toFixed(1)}, ${at.y.toFixed(1)}) on the page, the desktop has it at (${expected.x.toFixed(1)}, ${expected.y.toFixed(1)})`);
    }
  }

  async typeKey(letter) {
    await this.page.keyboard.type(letter);
    this.base = await this.frames();
  }

  // The canvas as the player sees it, in stage pixels, and the ticks past the point `ticks` after the
  // last press that it may show (it was taken between the first and the last).
  async shot(ticks) {
    const canvas = this.page.locator("canvas").first();
    const box = await canvas.boundingBox();
    const before = await this.frames();
    const png = decodePng(await canvas.screenshot());
    const after = await this.frames();
    const ratio = Math.round(png.width / box.width) || 1;
    const point = this.base + ticks;
    return { image: shrink(png, ratio), late: [before - point, after - point] };
  }
}
