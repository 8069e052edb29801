// Live reload in the browser (web/serve.py --watch, ./dev serve --watch): the dress-up template's
// browser build served with a copy of its content watched. An edit reloads the page back onto the
// screen that was on show, with the edit; a fault shows over the game with its place while the
// game plays on with the content before; mending it reloads again.
import assert from "node:assert/strict";
import { cpSync, existsSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launchBrowser, watchPage } from "./lib/browser.mjs";
import { ROOT, nativeBinary } from "./lib/native.mjs";
import { serveBuild } from "./lib/servers.mjs";
import { workDir } from "./lib/setup.mjs";

const BUILD = process.env.WEB_TEMPLATE_BUILD || join(ROOT, "build", "web-dressup");
const STAGE = { width: 800, height: 600 };
const RANDOM_PLACED = '"name": "random_button", "x": 110,';
const RANDOM_MOVED = '"name": "random_button", "x": 300,';
const RANDOM_SYMBOL = '"symbol": "RandomButton_"';
const RANDOM_MISSPELT = '"symbol": "RandomButon_"';

// Every file of a folder with its size and time.
function listing(dir) {
  return readdirSync(dir, { recursive: true }).sort().map((f) => {
    const s = statSync(join(dir, f));
    return `${f} ${s.size} ${s.mtimeMs}`;
  });
}

describe("live reload in Chromium", () => {
  let server, browser, work;
  before(async () => {
    assert.ok(existsSync(join(BUILD, "index.html")), `no browser build of the template in ${BUILD} (./dev web templates/dressup)`);
    // Copies of the build and of its content: watch mode must change neither.
    work = workDir("watch");
    cpSync(join(ROOT, "templates", "dressup"), join(work, "content"), { recursive: true });
    cpSync(BUILD, join(work, "web"), { recursive: true });
    server = await serveBuild(join(work, "web"), ["--watch", join(work, "content"), "--checker", nativeBinary()]);
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  it("reloads onto the screen on show, shows a fault with its line while playing on, and mends", { timeout: 180000 }, async () => {
    const library = join(work, "content", "library.json");
    const edit = (from, to) => {
      const text = readFileSync(library, "utf8");
      assert.ok(text.includes(from), `library.json holds ${from}`);
      writeFileSync(library, text.replace(from, to));
    };
    const built = listing(join(work, "web"));
    const page = await browser.newPage({ viewport: STAGE, deviceScaleFactor: 1 });
    const faults = watchPage(page);
    // A reload of live reload's own must not ask the player whether to leave.
    const asked = [];
    page.on("dialog", (d) => { asked.push(d.type()); d.accept(); });
    const located = (name) => page.evaluate((n) => window.dressup?.ready ? window.dressup.locate(n) : null, name);
    const waitFor = (fn, arg, timeout = 30000) => page.waitForFunction(fn, arg, { timeout, polling: 100 });
    const press = async (name) => {
      const at = await located(name);
      assert.ok(at, `${name} is on show`);
      await page.mouse.click(at.x, at.y);
    };

    await page.goto(server.url);
    await waitFor(() => window.dressup?.ready && window.dressup.frames > 5 && window.dressup.locate("next_button"));
    await press("next_button");
    await waitFor(() => window.dressup.locate("random_button"));
    const placed = await located("random_button");
    await page.evaluate(() => { window.beforeReload = true; });

    // An edit: the page reloads, back on the dress-up screen, the button where the edit put it.
    edit(RANDOM_PLACED, RANDOM_MOVED);
    await waitFor((x) => {
      const at = !window.beforeReload && window.dressup?.ready && window.dressup.locate("random_button");
      return at && Math.abs(at.x - x) < 2;
    }, placed.x + 190);
    assert.equal(await page.evaluate(() => window.dressup.watch.fault), null);

    // A fault: shown with its place; the game plays on, presses reach it through the panel.
    await page.evaluate(() => { window.afterReload = true; });
    edit(RANDOM_SYMBOL, RANDOM_MISSPELT);
    const line = readFileSync(library, "utf8").split("\n").findIndex((l) => l.includes(RANDOM_MISSPELT)) + 1;
    await waitFor(() => window.dressup.watch.fault);
    const shown = await page.locator("#watch-fault").innerText();
    assert.ok(await page.locator("#watch-fault").isVisible(), "the fault is on the page");
    assert.match(shown, new RegExp(`library\\.json:${line}:\\d+: .*unknown symbol 'RandomButon_'.*did you mean 'RandomButton_'`));
    const frames = await page.evaluate(() => window.dressup.frames);
    await waitFor((f) => window.dressup.frames > f + 30, frames);
    const panel = await page.locator("#watch-fault").boundingBox();
    const tab = await located("cat_2");
    assert.ok(tab.y < panel.y + panel.height, "the neckwear tab lies under the panel");
    await press("cat_2");
    await waitFor(() => window.dressup.locate("item_4_1"));
    await press("item_4_1");
    await waitFor(() => window.dressup.locate("item_4_1_1"));
    assert.ok(await page.evaluate(() => window.afterReload), "the page did not reload on the fault");
    assert.ok(Math.abs((await located("random_button")).x - (placed.x + 190)) < 2, "the content before plays on");

    // Mended, on the end screen: the page reloads there and the fault is gone.
    await press("next_button");
    await waitFor(() => window.dressup.locate("home_button"));
    edit(RANDOM_MISSPELT, RANDOM_SYMBOL);
    await waitFor(() => !window.afterReload && window.dressup?.ready && window.dressup.locate("home_button"));
    assert.equal(await page.evaluate(() => window.dressup.watch.fault), null);
    assert.ok(!(await page.locator("#watch-fault").isVisible()), "no fault on the page");

    assert.deepEqual(asked, [], "no reload asked before leaving");
    assert.deepEqual(listing(join(work, "web")), built, "the build folder is as it was built");
    // The events' stream ends with each page it served.
    assert.deepEqual(faults.filter((f) => !f.includes("/__watch/events")), [], "nothing on the page failed");
  });
});
