// The game installs as an app and keeps itself: after one visit it plays with the server gone.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, readdirSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { join, relative } from "node:path";
import { after, before, describe, it } from "node:test";
import { launchBrowser, launchProfile, watchPage } from "./lib/browser.mjs";
import { GamePage, STAGE } from "./lib/game.mjs";
import { decodePng } from "./lib/images.mjs";
import { playNative, readTree, ROOT, SEED } from "./lib/native.mjs";
import { serveBuild } from "./lib/servers.mjs";
import { closestMatch, desktopShots, webBuild, workDir } from "./lib/setup.mjs";

const TO_TITLE = [{ wait: 120 }, { click: "play_button" }, { wait: 60 }, { shot: "title" }];

const MAKE_OFFLINE = fileURLToPath(new URL("../offline/make_offline.py", import.meta.url));
// The page's index.html carries the sizes of the files it starts with: a build writes it anew.
const MAKE_PAGE = fileURLToPath(new URL("../boot/make_page.py", import.meta.url));
const PAGE = join(ROOT, "src", "runtime", "web", "page");

// Chromium's own account of the service workers: resolves once `ready(versions)` holds for the
// versions it reports (each with status "new", "installing", "installed", "activating",
// "activated" or "redundant").
async function serviceWorkersUntil(context, ready) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const versions = new Map();
  try {
    await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`service workers never got there: ${JSON.stringify([...versions.values()])}`)), 30000);
      cdp.on("ServiceWorker.workerVersionUpdated", ({ versions: updated }) => {
        for (const v of updated) versions.set(v.versionId, v);
        if (ready([...versions.values()])) { clearTimeout(timer); resolve(); }
      });
      cdp.send("ServiceWorker.enable").catch(reject);
    });
  } finally {
    await page.close();
  }
}

const activeCount = (versions) => versions.filter((v) => v.status === "activated").length;

// The files a visitor may need: everything in the build but its precompressed copies.
function buildFiles(dir, top = dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const path = join(dir, e.name);
    if (e.isDirectory()) return buildFiles(path, top);
    return /\.(br|gz)$/.test(e.name) ? [] : [relative(top, path).split("\\").join("/")];
  });
}

describe("offline and installable", () => {
  let browser, dir;

  before(async () => {
    dir = webBuild();
    browser = await launchBrowser();
  });
  after(async () => { await browser?.close(); });

  it("a second visit plays without a network", { timeout: 90000 }, async () => {
    const desktop = playNative(TO_TITLE, workDir("desktop-title"));
    const server = await serveBuild(dir);
    const context = await browser.newContext({ viewport: STAGE });
    const page = await context.newPage();
    const faults = watchPage(page);
    const game = new GamePage(page);
    try {
      await game.open(`${server.url}?seed=${SEED}`);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      const cached = await page.evaluate(async () => {
        const names = (await caches.keys()).filter((k) => k.startsWith("dressup-"));
        const cache = await caches.open(names[0]);
        return { caches: names.length, paths: (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)) };
      });
      assert.equal(cached.caches, 1, "one cache of this build");
      const missing = buildFiles(dir).filter((f) => !cached.paths.includes(f) && f !== "sw.js");
      assert.deepEqual(missing, [], "files of the build not kept for offline play");

      await server.stop();
      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => window.dressup?.ready === true, null, { timeout: 30000 });
      game.base = 0;
      await game.waitTicks(TO_TITLE[0].wait);
      await game.press(readTree(`${desktop.dir}/step-1.json`), "play_button");
      await game.waitTicks(TO_TITLE[2].wait);
      const { image, late } = await game.shot(TO_TITLE[2].wait);
      const match = closestMatch(image, desktopShots(desktop.dir, "title", late), "offline-title");
      assert.ok(match.ok, match.message);
      assert.deepEqual(faults, [], "what failed on the page");
    } finally {
      await context.close();
      await server.stop();
    }
  });

  it("a first visit sends each file's body once: the service worker's copies are revalidations", { timeout: 90000 }, async () => {
    const log = join(workDir("access"), "access.log");
    const server = await serveBuild(dir, ["--access-log", log]);
    const context = await browser.newContext({ viewport: STAGE });
    const page = await context.newPage();
    const faults = watchPage(page);
    try {
      // The page's own address without a query, so its cached copy is the one the worker revalidates.
      await page.goto(server.url);
      await page.waitForFunction(() => window.dressup?.ready === true && navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      const answers = readFileSync(log, "utf8").trim().split("\n").map((line) => JSON.parse(line));
      const bodies = new Map();
      for (const a of answers.filter((a) => a.status === 200)) bodies.set(a.path, (bodies.get(a.path) || 0) + 1);
      const twice = [...bodies].filter(([, count]) => count > 1).map(([path]) => path);
      assert.deepEqual(twice, [], "files whose body was sent more than once");
      assert.ok(answers.some((a) => a.status === 304), "no answer was a revalidation");
      assert.deepEqual(faults, [], "what failed on the page");
    } finally {
      await context.close();
      await server.stop();
    }
  });

  it("a new build takes over once the old one's pages are closed, and its cache replaces the old", { timeout: 90000 }, async () => {
    const copy = workDir("next-build");
    cpSync(dir, copy, { recursive: true });
    const server = await serveBuild(copy);
    const context = await browser.newContext({ viewport: STAGE });
    const visit = async () => {
      const page = await context.newPage();
      const faults = watchPage(page);
      await page.goto(`${server.url}?seed=${SEED}`);
      await page.waitForFunction(() => window.dressup?.ready === true && navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      const seen = await page.evaluate(async () => ({
        marked: (await (await fetch("page.js")).text()).includes("// the next build"),
        caches: (await caches.keys()).filter((k) => k.startsWith("dressup-")),
        waiting: Boolean((await navigator.serviceWorker.getRegistration())?.waiting),
      }));
      await page.close();
      return { ...seen, faults };
    };
    try {
      const first = await visit();
      appendFileSync(join(copy, "page.js"), "\n// the next build\n");
      execFileSync("python3", [MAKE_PAGE, join(PAGE, "index.html"), join(PAGE, "boot.js"), join(ROOT, "content"), copy]);
      execFileSync("python3", [MAKE_OFFLINE, copy, "--content", join(ROOT, "content")]);
      // The old build keeps the page it opened: its files all come from one build.
      const during = await visit();
      // With the old build's pages closed, the new worker takes over and the old one goes.
      await serviceWorkersUntil(context, (vs) => activeCount(vs) === 1 && vs.some((v) => v.status === "redundant") && !vs.some((v) => v.status === "installed" || v.status === "installing"));
      const after = await visit();
      assert.equal(first.marked, false);
      assert.equal(during.marked, false, "a page of the old build got a file of the new one");
      assert.equal(after.marked, true, "the new build never took over");
      assert.equal(after.caches.length, 1, `caches left: ${after.caches}`);
      assert.notEqual(after.caches[0], first.caches[0]);
      assert.deepEqual([...first.faults, ...during.faults, ...after.faults], [], "what failed on the pages");
    } finally {
      await context.close();
      await server.stop();
    }
  });

  it("Chromium finds it installable: manifest, icons, full screen, landscape", { timeout: 60000 }, async () => {
    const server = await serveBuild(dir);
    const context = await launchProfile(workDir("profile"), { viewport: STAGE });
    const page = context.pages()[0] || await context.newPage();
    const faults = watchPage(page);
    try {
      await page.goto(server.url);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      const cdp = await context.newCDPSession(page);
      const { errors, data } = await cdp.send("Page.getAppManifest");
      assert.deepEqual(errors, [], "manifest errors");
      const manifest = JSON.parse(data);
      assert.equal(manifest.display, "fullscreen");
      assert.equal(manifest.orientation, "landscape");
      assert.ok(manifest.name, "the manifest names the game");
      const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, [], "why Chromium would not install it");
      for (const size of [192, 512]) {
        const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
        assert.ok(icon, `an icon of ${size} pixels`);
        const png = decodePng(readFileSync(join(dir, icon.src)));
        assert.deepEqual([png.width, png.height], [size, size], icon.src);
      }
      const favicon = await page.request.get(new URL("favicon.ico", server.url).href);
      assert.equal(favicon.status(), 200);
      assert.deepEqual(faults, [], "what failed on the page");
    } finally {
      await context.close();
      await server.stop();
    }
  });
});
