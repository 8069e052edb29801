// Firefox and WebKit for the browser tests, each behind the few calls of a playwright page that
// GamePage and playRoute make (goto, evaluate, waitForFunction, the canvas's box and picture,
// mouse clicks, taps, typed keys, the saved picture's download), so the route plays in them as it
// does in Chromium.
// - Firefox ESR (Debian's firefox-esr) through WebDriver BiDi with puppeteer-core. Its taps are
//   real touch input: the tablet's route plays there.
// - WebKit (Debian's webkit2gtk-driver: WebKitWebDriver driving WebKitGTK's MiniBrowser) through
//   classic WebDriver under an Xvfb of its own. WebKitGTK's WebDriver turns touch actions into a
//   mouse, so WebKit plays the mouse-and-keyboard route.
// Neither offers playwright's download event: the page's save clicks a link with a download name;
// hookDownloads (run in the page) keeps that link's blob, and waitForEvent("download") reads it.
import { spawn } from "node:child_process";
import { accessSync, constants, mkdtempSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

const MINIBROWSER = ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser", "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser"];
const FIREFOX = ["/usr/bin/firefox-esr", "/usr/bin/firefox"];

function firstExecutable(candidates, what) {
  for (const c of candidates) {
    try {
      accessSync(c, constants.X_OK);
      return c;
    } catch {}
  }
  throw new Error(`no ${what} (looked for ${candidates.join(", ")}; ./dev test installs it)`);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Run in the page: the page's save clicks an <a download> of a blob; its bytes are kept in
// window.dressupDownloads as base64 instead of going to a downloads folder.
export function hookDownloads() {
  if (window.dressupDownloads) return;
  window.dressupDownloads = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download || !this.href.startsWith("blob:")) return click.call(this);
    const name = this.download;
    fetch(this.href).then((r) => r.arrayBuffer()).then((b) => {
      let text = "";
      const bytes = new Uint8Array(b);
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      window.dressupDownloads.push({ name, base64: btoa(text) });
    });
  };
}

// What the tests make of a download: playwright's name and path.
function downloadOf(entry) {
  const path = join(mkdtempSync(join(tmpdir(), "dressup-download-")), entry.name);
  writeFileSync(path, Buffer.from(entry.base64, "base64"));
  return { suggestedFilename: () => entry.name, path: async () => path };
}

// The playwright calls the route makes, over a driver's own few: evaluate(source, arg),
// canvasBox(), canvasPng(), click(x, y), tap(x, y), type(key).
class PageShim {
  constructor(driver) {
    this.driver = driver;
    this.mouse = { click: (x, y) => driver.click(x, y) };
    this.touchscreen = { tap: (x, y) => driver.tap(x, y) };
    this.keyboard = { type: (key) => driver.type(key) };
  }

  async goto(url) {
    await this.driver.goto(url);
    await this.evaluate(hookDownloads);
  }

  evaluate(fn, arg) {
    return this.driver.evaluate(typeof fn === "function" ? `(${fn})` : `(() => ${fn})`, arg);
  }

  async waitForFunction(fn, arg, { timeout = 30000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, arg).catch(() => false);
      if (value) return value;
      if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${String(fn).slice(0, 120)}`);
      await sleep(20);
    }
  }

  waitForTimeout(ms) { return sleep(ms); }

  locator() {
    const driver = this.driver;
    const canvas = { boundingBox: () => driver.canvasBox(), screenshot: () => driver.canvasPng() };
    return { first: () => canvas };
  }

  async waitForEvent(name, { timeout = 15000 } = {}) {
    if (name !== "download") throw new Error(`no '${name}' events here`);
    const entry = await this.waitForFunction(() => window.dressupDownloads?.[0] ?? null, null, { timeout });
    return downloadOf(entry);
  }
}

// ---- Firefox through WebDriver BiDi
class FirefoxDriver {
  constructor(page) { this.page = page; }

  goto(url) { return this.page.goto(url); }

  evaluate(source, arg) {
    return this.page.evaluate((src, a) => (0, eval)(src)(a), source, arg ?? null);
  }

  async canvasBox() {
    return this.page.evaluate(() => {
      const r = document.querySelector("canvas").getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
  }

  async canvasPng() {
    const box = await this.canvasBox();
    return Buffer.from(await this.page.screenshot({ clip: box, type: "png" }));
  }

  click(x, y) { return this.page.mouse.click(x, y); }

  tap(x, y) { return this.page.touchscreen.tap(x, y); }

  type(key) { return this.page.keyboard.type(key); }
}

export async function launchFirefox() {
  const profile = mkdtempSync(join(tmpdir(), "dressup-firefox-"));
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: firstExecutable(FIREFOX, "Firefox"),
    headless: true,
    userDataDir: profile,
    // Off the network at start; a page may play sound without a gesture's wait for media.
    extraPrefsFirefox: {
      "app.update.enabled": false, "browser.shell.checkDefaultBrowser": false, "datareporting.policy.dataSubmissionEnabled": false,
      "network.captive-portal-service.enabled": false, "browser.safebrowsing.malware.enabled": false, "browser.safebrowsing.phishing.enabled": false,
    },
  });
  return {
    name: "Firefox",
    version: await browser.version(),
    async newPage({ viewport, deviceScaleFactor = 1, touch = false }) {
      const page = await browser.newPage();
      await page.setViewport({ ...viewport, deviceScaleFactor, hasTouch: touch, isMobile: false });
      const shim = new PageShim(new FirefoxDriver(page));
      shim.raw = page;
      shim.close = () => page.close();
      return shim;
    },
    close: () => browser.close(),
  };
}

// ---- WebKit through classic WebDriver
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once("error", reject);
    s.listen(0, "127.0.0.1", () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

async function startXvfb() {
  // The first free display from :90 on, as xvfb-run picks one.
  for (let n = 90 + (process.pid % 50); n < 400; n++) {
    const child = spawn("Xvfb", [`:${n}`, "-screen", "0", "1920x1200x24", "-nolisten", "tcp"], { stdio: "ignore" });
    const ended = new Promise((r) => child.once("exit", r));
    const early = await Promise.race([ended.then(() => true), sleep(700).then(() => false)]);
    if (!early) return { display: `:${n}`, stop: () => { child.kill(); return ended; } };
  }
  throw new Error("no free X display for Xvfb");
}

class WebKitDriver {
  constructor(base, session) {
    this.base = base;
    this.session = session;
  }

  async call(method, path, body) {
    const r = await fetch(`${this.base}/session/${this.session}${path}`, {
      method, headers: { "content-type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await r.json();
    if (answer.value?.error) throw new Error(`WebDriver ${method} ${path}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }

  goto(url) { return this.call("POST", "/url", { url }); }

  evaluate(source, arg) {
    return this.call("POST", "/execute/async", {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => (0, eval)(arguments[0])(arguments[1])).then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ error: String(e && e.stack || e) }));`,
      args: [source, arg ?? null],
    }).then((r) => {
      if (r && r.error) throw new Error(r.error);
      return r?.ok;
    });
  }

  canvasBox() {
    return this.evaluate(`(() => { const r = document.querySelector("canvas").getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; })`);
  }

  async canvasPng() {
    const canvas = await this.call("POST", "/element", { using: "css selector", value: "canvas" });
    return Buffer.from(await this.call("GET", `/element/${canvas[ELEMENT]}/screenshot`), "base64");
  }

  async click(x, y) {
    await this.call("POST", "/actions", { actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: [
      { type: "pointerMove", duration: 0, x: Math.round(x), y: Math.round(y), origin: "viewport" },
      { type: "pointerDown", button: 0 }, { type: "pause", duration: 20 }, { type: "pointerUp", button: 0 },
    ] }] });
  }

  tap() { throw new Error("WebKitGTK's WebDriver makes touch into a mouse: WebKit plays the mouse route"); }

  async type(key) {
    await this.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: key }, { type: "keyUp", value: key }] }] });
  }
}

export async function launchWebKit() {
  const binary = firstExecutable(MINIBROWSER, "WebKitGTK's MiniBrowser");
  const xvfb = await startXvfb();
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { stdio: "ignore", env: { ...process.env, DISPLAY: xvfb.display } });
  const driverEnded = new Promise((r) => driver.once("exit", r));
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; ; i++) {
    const up = await fetch(`${base}/status`).then((r) => r.ok, () => false);
    if (up) break;
    if (i > 100) throw new Error("WebKitWebDriver did not start");
    await sleep(50);
  }
  const sessions = [];
  const stop = async () => {
    for (const s of sessions.splice(0)) await fetch(`${base}/session/${s}`, { method: "DELETE" }).catch(() => {});
    driver.kill();
    await driverEnded;
    await xvfb.stop();
  };
  return {
    name: "WebKit",
    async newPage({ viewport }) {
      const r = await fetch(`${base}/session`, {
        method: "POST", headers: { "content-type": "application/json" },
        body: JSON.stringify({ capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation"] } } } }),
      }).then((a) => a.json());
      if (!r.value?.sessionId) throw new Error(`no WebKit session: ${JSON.stringify(r.value)}`);
      sessions.push(r.value.sessionId);
      this.version = r.value.capabilities.browserVersion;
      const wd = new WebKitDriver(base, r.value.sessionId);
      await wd.goto("about:blank");
      // The window is sized so that the page inside it has the viewport asked for.
      for (let i = 0; i < 3; i++) {
        const inner = await wd.evaluate("(() => [innerWidth, innerHeight])");
        if (inner[0] === viewport.width && inner[1] === viewport.height) break;
        const rect = await wd.call("GET", "/window/rect");
        await wd.call("POST", "/window/rect", { width: rect.width + viewport.width - inner[0], height: rect.height + viewport.height - inner[1] });
      }
      const shim = new PageShim(wd);
      shim.close = async () => {
        sessions.splice(sessions.indexOf(wd.session), 1);
        await fetch(`${base}/session/${wd.session}`, { method: "DELETE" }).catch(() => {});
      };
      return shim;
    },
    close: stop,
  };
}
