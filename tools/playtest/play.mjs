// Plays the browser build as a child would on a tablet or phone: fast double taps, taps between
// buttons, a finger dragged across the dress-up, taps during the cover, a second finger, the
// browser's back. Writes a screenshot of the whole page after every step into OUT, and a log of
// what it did and what the page said. Usage:
//   node tools/playtest/play.mjs URL OUT [device ...]     (devices: tablet, tablet-wide, portrait, phone, phone-portrait)
import { mkdirSync, writeFileSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";

const DEVICES = {
  tablet: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
  "tablet-wide": { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2 },
  portrait: { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 },
  phone: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
  "phone-portrait": { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
};

const [url, out, ...wanted] = process.argv.slice(2);
if (!url || !out) {
  console.error("usage: node play.mjs URL OUT [tablet|tablet-wide|portrait|phone|phone-portrait ...]");
  process.exit(2);
}
mkdirSync(out, { recursive: true });

class Child {
  constructor(page, cdp, name, log) {
    Object.assign(this, { page, cdp, name, log, shots: 0 });
  }
  frames() { return this.page.evaluate(() => window.dressup.frames); }
  async ticks(n) {
    const target = (await this.frames()) + n;
    await this.page.waitForFunction((t) => window.dressup.frames >= t, target, { timeout: 60000, polling: 50 });
  }
  async where(name) {
    const p = await this.page.evaluate((n) => window.dressup.locate(n), name);
    if (!p) this.log.push(`${this.name}: '${name}' is not shown`);
    return p;
  }
  async tap(name, times = 1) {
    const p = await this.where(name);
    if (!p) return false;
    for (let i = 0; i < times; i++) await this.page.touchscreen.tap(p.x, p.y);
    return true;
  }
  async tapAt(x, y) { await this.page.touchscreen.tap(x, y); }
  async touches(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  }
  async drag(from, to, steps = 12) {
    await this.touches("touchStart", [from]);
    for (let i = 1; i <= steps; i++)
      await this.touches("touchMove", [[from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps]]);
    await this.touches("touchEnd", []);
  }
  async shot(label) {
    const file = `${out}/${this.name}-${String(++this.shots).padStart(2, "0")}-${label}.png`;
    await this.page.screenshot({ path: file });
    const state = await this.page.evaluate(() => ({ frames: window.dressup.frames, error: window.dressup.error, saved: window.dressup.saved, audio: window.dressup.audio }));
    this.log.push(`${this.name}: shot ${file} ${JSON.stringify(state)}`);
  }
}

async function play(browser, name) {
  const context = await browser.newContext({ ...DEVICES[name], hasTouch: true, isMobile: true, acceptDownloads: true });
  const page = await context.newPage();
  const log = logs;
  page.on("console", (m) => log.push(`${name}: console ${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => log.push(`${name}: UNCAUGHT ${e.message}`));
  context.on("page", (p) => log.push(`${name}: A NEW TAB OPENED ${p.url()}`));
  page.on("download", (d) => log.push(`${name}: download ${d.suggestedFilename()}`));
  const cdp = await context.newCDPSession(page);
  const child = new Child(page, cdp, name, log);
  await page.goto(url);
  await page.waitForFunction(() => window.dressup?.ready === true, null, { timeout: 60000 });
  await child.shot("loading");
  // Held upright, a phone asks to be turned; the grown-up's way past it plays on.
  if (await page.locator("#turn").isVisible()) {
    log.push(`${name}: the page asks to turn the phone`);
    await page.locator("#turn .anyway").tap();
    await child.shot("played-upright");
  }
  // (A tap on the loading screen's background or title opens the partner portal: the preloader makes
  // both links out. Left out, or the child leaves the game.) A fast double tap on play.
  const box = await page.locator("canvas").boundingBox();
  await page.waitForFunction(() => window.dressup.locate("play_button"), null, { timeout: 60000, polling: 100 });
  await child.ticks(25);
  await child.shot("preloader-ready");
  await child.tap("play_button", 2);
  await child.ticks(10);
  await child.shot("title-cover");
  await child.ticks(60);
  await child.shot("title");
  // Next, and more taps while the cover passes.
  await child.tap("next_button", 2);
  for (let i = 0; i < 4; i++) { await child.tapAt(box.x + box.width * (0.2 + i * 0.2), box.y + box.height / 2); await child.ticks(5); }
  await child.shot("cover-tapped");
  await child.ticks(90);
  await child.shot("story");
  await child.tap("next_button");                // no name yet: next must wait
  await child.ticks(10);
  for (const l of "mia") await child.tap(`key_${l}`);
  await child.tap("key_a", 2);                   // a double tap on a tile
  await child.tap("key_back");
  const a = await child.where("key_a"), b = await child.where("key_b");
  if (a && b) {
    log.push(`${name}: letter tiles ${Math.hypot(b.x - a.x, b.y - a.y).toFixed(1)} CSS px apart`);
    await child.tapAt((a.x + b.x) / 2, a.y); // between two tiles
  }
  await child.ticks(10);
  await child.shot("story-named");
  await child.tap("next_button", 2);
  await child.ticks(100);
  await child.shot("dressup");
  await child.tap("cat_1");
  await child.ticks(15);
  const first = await child.where("item_buttons");
  await child.tap("cat_2");
  await child.ticks(15);
  // A finger dragged across the item panel and onto the character.
  if (first) await child.drag([first.x - 100, first.y - 150], [first.x + 400, first.y + 50]);
  await child.ticks(20);
  await child.shot("dressup-dragged");
  // Two fingers at once on two category buttons.
  const c3 = await child.where("cat_3"), c4 = await child.where("cat_4");
  // (DevTools touches cannot lift one finger of two: the page's own pointer events can.)
  if (c3 && c4) {
    await page.evaluate(([a, b]) => {
      const canvas = document.querySelector("canvas");
      const send = (type, id, p) => canvas.dispatchEvent(new PointerEvent(type, {
        pointerId: id, pointerType: "touch", isPrimary: id === 11, clientX: p.x, clientY: p.y,
        bubbles: true, cancelable: true, button: 0, buttons: type === "pointerup" ? 0 : 1 }));
      send("pointerdown", 11, a);
      send("pointerdown", 12, b);
      send("pointerup", 12, b);
      send("pointerup", 11, a);
    }, [c3, c4]);
  }
  await child.ticks(20);
  await child.shot("dressup-two-fingers");
  await child.tap("random_button", 2);
  await child.ticks(30);
  await child.shot("dressup-random");
  await child.tap("reset_but");
  await child.ticks(10);
  await child.tap("undo_button", 3);
  await child.ticks(30);
  await child.shot("dressup-undo");
  await child.tap("next_button", 2);
  await child.ticks(100);
  await child.shot("end");
  await child.tap("save_button", 2);
  await child.ticks(3);
  await child.shot("end-flash");
  await child.ticks(20);
  await child.shot("end-saved");
  // A promotion thumb opens the portal in a new tab; the child comes back to the game's tab.
  const opened = context.waitForEvent("page", { timeout: 10000 }).catch(() => null);
  await child.tap("thumb1");
  const tab = await opened;
  if (tab) await tab.close();
  await page.bringToFront();
  await child.ticks(30);
  await child.shot("end-back-from-link");
  // The browser's back in the middle of the game, then home.
  await child.tap("gobacktounit");
  await child.ticks(100);
  await child.shot("home");
  // The browser's back leaves the game (it is one page); forward starts it again.
  await page.goBack().catch((e) => log.push(`${name}: back: ${e.message}`));
  log.push(`${name}: url after back ${page.url()}`);
  await page.goForward().catch((e) => log.push(`${name}: forward: ${e.message}`));
  await page.waitForFunction(() => window.dressup?.ready === true, null, { timeout: 60000 });
  await child.ticks(30);
  await child.shot("after-back-forward");
  await context.close();
}

const logs = [];
const browser = await chromium.launch({
  executablePath: execFileSync("which", ["chromium"]).toString().trim(),
  headless: true,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync", ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
});
for (const name of wanted.length ? wanted : Object.keys(DEVICES)) {
  try { await play(browser, name); }
  catch (e) { logs.push(`${name}: FAILED ${e.stack}`); }
}
await browser.close();
writeFileSync(`${out}/log.txt`, logs.join("\n") + "\n");
console.log(logs.filter((l) => !l.includes("console log")).join("\n"));
