// How long the page's thread may stall before the game's sound breaks up: with the sound
// playing, the page's thread is kept busy for a while, again and again, and the audio that went
// out silent for want of mixed frames is counted (window.dressup.audioStarved, the worklet's own
// count: a page without it cannot be measured so).
//   node web/bench/audio-stall.mjs            (WEB_BUILD names another build)
import { launchBrowser } from "../tests/lib/browser.mjs";
import { STAGE } from "../tests/lib/game.mjs";
import { serveBuild } from "../tests/lib/servers.mjs";
import { webBuild } from "../tests/lib/setup.mjs";

const STALLS_MS = [10, 30, 50, 70, 90, 120, 200];
const REPEATS = Number(process.env.REPEATS || 8);
const GAP_MS = 400;

const starved = (page) => page.evaluate(() => window.dressup.audioStarved);

const dir = webBuild();
const server = await serveBuild(dir);
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: STAGE, serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.dressup?.drawn > 0, null, { timeout: 30000 });
  await page.keyboard.press("KeyA");
  await page.waitForFunction(() => window.dressup.audio === "playing", null, { timeout: 15000 });
  await page.waitForTimeout(1500);
  if (typeof (await starved(page)) !== "number") throw new Error(`the page of ${dir} does not count its starved sound`);
  console.log(`Sound under stalls of the page's thread (${dir}; ${REPEATS} stalls each, ${GAP_MS} ms apart; blocks of 128 frames played silent):`);
  console.log(`  no stall: ${await starved(page)} so far, after the start`);
  for (const ms of STALLS_MS) {
    const before = await starved(page);
    for (let i = 0; i < REPEATS; i++) {
      await page.evaluate((t) => { const end = performance.now() + t; while (performance.now() < end); }, ms);
      await page.waitForTimeout(GAP_MS);
    }
    const count = (await starved(page)) - before;
    console.log(`  ${String(ms).padStart(4)} ms stalls: ${count} (${count ? "breaks up" : "unbroken"})`);
  }
  await context.close();
} finally {
  await browser.close();
  await server.stop();
}
