// Gradients that repeat and reflect past their ends look in Chromium as on the desktop: Canvas 2D
// only pads, so the page lays their periods out itself. The browser build plays a small fixture
// library (tests/fixtures/content/gradient_spreads), put into its files before it starts.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, it } from "node:test";
import { watchPage } from "./lib/browser.mjs";
import { decodePng, readImage } from "./lib/images.mjs";
import { nativeBinary, ROOT } from "./lib/native.mjs";
import { closestMatch, servedBuildAndBrowser, workDir } from "./lib/setup.mjs";

const FIXTURE = join(ROOT, "tests", "fixtures", "content", "gradient_spreads");
const FILES = ["library.json", "art/spreads.svg"];
const SIZE = { width: 320, height: 160 };
const SHOT_TICK = 3;

function desktopPicture() {
  const dir = workDir("spreads-desktop");
  writeFileSync(join(dir, "spreads.script"), `wait ${SHOT_TICK}\nshot spreads.png\nquit\n`);
  execFileSync(nativeBinary(), ["--content", FIXTURE, "--headless", "--script", join(dir, "spreads.script")],
    { cwd: dir, env: { ...process.env, XDG_CONFIG_HOME: join(dir, "config") }, stdio: ["ignore", "pipe", "pipe"] });
  return readImage(join(dir, "spreads.png"));
}

// Runs before the page's scripts: the program the page sets up plays the fixture, whose files
// it fetches into its own file system before it starts.
function playFixture({ files, dir }) {
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: (m) => {
      if (m === module) return;
      module = m;
      m.arguments.push("--content", dir);
      m.preRun.push(() => {
        m.addRunDependency("fixture");
        Promise.all(files.map((f) => fetch(`fixture/${f}`).then((r) => r.arrayBuffer()).then((b) => [f, new Uint8Array(b)])))
          .then((fetched) => {
            for (const [f, bytes] of fetched) {
              const path = `${dir}/${f}`;
              m.FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
              m.FS.writeFile(path, bytes);
            }
            m.removeRunDependency("fixture");
          });
      });
    },
  });
}

describe("gradient spreads in Chromium", () => {
  const env = servedBuildAndBrowser();

  it("repeat and reflect as the desktop draws them", { timeout: 60000 }, async () => {
    const desktop = desktopPicture();
    const context = await env.browser.newContext({ viewport: SIZE, serviceWorkers: "block" });
    await context.addInitScript(playFixture, { files: FILES, dir: "/spreads" });
    await context.route("**/fixture/**", (route) => {
      const file = new URL(route.request().url()).pathname.replace(/^.*\/fixture\//, "");
      return FILES.includes(file) ? route.fulfill({ body: readFileSync(join(FIXTURE, file)) }) : route.abort();
    });
    const page = await context.newPage();
    const faults = watchPage(page);
    try {
      await page.goto(env.server.url);
      await page.waitForFunction((t) => window.dressup?.drawn > 0 && window.dressup.frames >= t, SHOT_TICK, { timeout: 30000 });
      const shot = decodePng(await page.locator("#game").screenshot());
      const match = closestMatch(shot, [{ name: "the desktop's picture", image: desktop }], "gradient-spreads");
      assert.ok(match.ok, match.message);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });
});
