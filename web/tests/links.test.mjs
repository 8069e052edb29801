// A link the browser refuses to open (a pop-up blocker) is a failed link: the game posts its
// click to the logging script named in its settings.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launchBrowser, watchPage } from "./lib/browser.mjs";
import { GamePage, STAGE } from "./lib/game.mjs";
import { nativeBinary, ROOT, readTree, SEED } from "./lib/native.mjs";
import { serveBuild, startLogServer } from "./lib/servers.mjs";
import { webBuild, workDir } from "./lib/setup.mjs";

const TO_TITLE = [{ wait: 120, press: "play_button" }, { wait: 60, press: "more_games_button" }];

// Where the desktop program sends the same click from the same address (the page's: its links
// name where the game is hosted), and its display trees for the presses.
function desktopLink(dir, hostUrl) {
  const lines = [];
  TO_TITLE.forEach((s, i) => lines.push(`wait ${s.wait}`, `dump ${dir}/press-${i}.json`, `click ${s.press}`));
  writeFileSync(join(dir, "link.script"), [...lines, "wait 5", "quit"].join("\n") + "\n");
  execFileSync(nativeBinary(), ["--content", join(ROOT, "content"), "--headless", "--seed", String(SEED),
    "--script", join(dir, "link.script"), "--url-log", join(dir, "urls.log"), "--save-dir", dir, "--host-url", hostUrl],
    { cwd: dir, env: { ...process.env, XDG_CONFIG_HOME: join(dir, "config") }, stdio: "ignore" });
  return { opened: readFileSync(join(dir, "urls.log"), "utf8").trim().split("\n"), trees: TO_TITLE.map((_, i) => readTree(join(dir, `press-${i}.json`))) };
}

describe("a blocked link", () => {
  let browser, server, log, desktop;

  before(async () => {
    server = await serveBuild(webBuild());
    desktop = desktopLink(workDir("desktop-link"), server.url);
    log = await startLogServer();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
    await log?.stop();
  });

  it("posts its click log to the logging script of the settings", { timeout: 60000 }, async () => {
    const context = await browser.newContext({ viewport: STAGE });
    // What a pop-up blocker does: window.open opens nothing and answers null.
    await context.addInitScript(() => {
      window.blockedOpens = [];
      window.open = (url) => { window.blockedOpens.push(String(url)); return null; };
    });
    const page = await context.newPage();
    const faults = watchPage(page);
    const game = new GamePage(page);
    try {
      await game.open(`${server.url}?seed=${SEED}&set=LOGGER_SCRIPT_URL=${encodeURIComponent(log.url)}`);
      for (const [i, step] of TO_TITLE.entries()) {
        await game.waitTicks(step.wait);
        await game.press(desktop.trees[i], step.press);
      }
      const posted = await log.first(10000);
      assert.equal(posted.method, "POST");
      assert.match(posted.type, /application\/x-www-form-urlencoded/);
      const fields = Object.fromEntries(new URLSearchParams(posted.body));
      assert.equal(fields.button_name, "more_games_button");
      assert.equal(fields.game_name, "Baby Fashion Party");
      // The game's own address is the page's, not a file inside the program.
      assert.equal(fields.domain_url, `${server.url}?seed=${SEED}&set=LOGGER_SCRIPT_URL=${encodeURIComponent(log.url)}`);
      assert.deepEqual(await page.evaluate(() => window.blockedOpens), desktop.opened, "what the game tried to open");
      assert.equal(log.received.length, 1, "one click, one log");
      assert.deepEqual(faults, [], "what failed on the page");
    } finally {
      await context.close();
    }
  });
});
