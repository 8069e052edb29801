// Starts the Chromium found on PATH (or named by DRESSUP_CHROMIUM) through playwright-core;
// DRESSUP_CHROMIUM_FLAGS adds flags of its own (space-separated).
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";
import { chromium } from "playwright-core";

const NAMES = ["chromium", "chromium-browser", "google-chrome", "google-chrome-stable"];

export function findChromium() {
  if (process.env.DRESSUP_CHROMIUM) return process.env.DRESSUP_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of NAMES) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error(`no Chromium on PATH (looked for ${NAMES.join(", ")}; DRESSUP_CHROMIUM names another)`);
}

// Keeps Chromium off the network it would otherwise call home to at every start.
const QUIET = [
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
  "--disable-quic",
];

// WebGL through ANGLE on SwiftShader, the software GPU: without it, headless Chromium reads every
// WebGL frame back on the page's own thread, which no device with a GPU does.
const SOFTWARE_GPU = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];

function launchOptions() {
  // Chromium refuses to start as root with its sandbox; other users keep it.
  const root = process.getuid?.() === 0;
  const extra = (process.env.DRESSUP_CHROMIUM_FLAGS || "").split(" ").filter(Boolean);
  const args = [...QUIET, ...SOFTWARE_GPU, ...(root ? ["--no-sandbox"] : []), ...extra];
  return { executablePath: findChromium(), headless: true, args, chromiumSandbox: !root };
}

export function launchBrowser() {
  return chromium.launch(launchOptions());
}

// A browser with a profile of its own on disk, as a player's is: contexts of launchBrowser() are
// private windows, which Chromium never installs apps from.
export function launchProfile(userDataDir, contextOptions) {
  return chromium.launchPersistentContext(userDataDir, { ...launchOptions(), ...contextOptions });
}

// Everything a page did that a player would call broken: console errors, uncaught exceptions,
// failed requests and error answers.
export function watchPage(page) {
  const faults = [];
  page.on("console", (m) => { if (m.type() === "error") faults.push(`console error: ${m.text()}`); });
  page.on("pageerror", (e) => faults.push(`uncaught: ${e.message}`));
  // Chromium now and then reports an answer that the page read to its end as aborted: one whose
  // answer came (it has a response) is judged by the page itself, which checks every file's size
  // and tries again, and says so when it cannot.
  page.on("requestfailed", async (r) => {
    if (r.failure()?.errorText === "net::ERR_ABORTED" && (await r.response().catch(() => null))) return;
    faults.push(`request failed: ${r.url()} (${r.failure()?.errorText})`);
  });
  page.on("response", (r) => { if (r.status() >= 400) faults.push(`answer ${r.status()}: ${r.url()}`); });
  return faults;
}
