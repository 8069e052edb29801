// A small fixture library played by the desktop program and by the browser build, for tests that
// hold the browser's picture of it to the desktop's: the browser's program fetches the fixture's
// files into its own file system before it starts.
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { watchPage } from "./browser.mjs";
import { decodePng, readImage } from "./images.mjs";
import { nativeBinary, ROOT } from "./native.mjs";
import { closestMatch, workDir } from "./setup.mjs";

export function fixtureDir(name) {
  return join(ROOT, "tests", "fixtures", "content", name);
}

function desktopPicture(fixture, label, tick) {
  const dir = workDir(`${label}-desktop`);
  writeFileSync(join(dir, "shot.script"), `wait ${tick}\nshot shot.png\nquit\n`);
  execFileSync(nativeBinary(), ["--content", fixture, "--headless", "--script", join(dir, "shot.script")],
    { cwd: dir, env: { ...process.env, XDG_CONFIG_HOME: join(dir, "config") }, stdio: ["ignore", "pipe", "pipe"] });
  return readImage(join(dir, "shot.png"));
}

// Runs before the page's scripts: the program the page sets up plays the fixture.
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

// The browser's picture of the fixture at `tick` against the desktop's: { match, faults }.
export async function compareWithDesktop(env, { name, files, size, tick, label }) {
  const fixture = fixtureDir(name);
  const desktop = desktopPicture(fixture, label, tick);
  const context = await env.browser.newContext({ viewport: size, serviceWorkers: "block" });
  await context.addInitScript(playFixture, { files, dir: `/${label}` });
  await context.route("**/fixture/**", (route) => {
    const file = new URL(route.request().url()).pathname.replace(/^.*\/fixture\//, "");
    return files.includes(file) ? route.fulfill({ body: readFileSync(join(fixture, file)) }) : route.abort();
  });
  const page = await context.newPage();
  const faults = watchPage(page);
  try {
    await page.goto(env.server.url);
    await page.waitForFunction((t) => window.dressup?.drawn > 0 && window.dressup.frames >= t, tick, { timeout: 30000 });
    const shot = decodePng(await page.locator("#game").screenshot());
    return { match: closestMatch(shot, [{ name: "the desktop's picture", image: desktop }], label), faults };
  } finally {
    await context.close();
  }
}
