// Presses on named nodes where the page itself has them (window.dressup.locate), for tests that
// walk a few screens without comparing pictures.
const TICK_MS = 1000 / 30;

// Waits `ticks` stage ticks from now.
export async function waitTicks(page, ticks) {
  const from = await page.evaluate(() => window.dressup.frames);
  await page.waitForFunction((t) => window.dressup.frames >= t, from + ticks, { timeout: Math.max(20000, 20 * ticks * TICK_MS) });
}

// Presses the node once it shows, then lets `settle` ticks pass (a cover, an entrance).
// A button that has just shown may still be on its way in (the preloader's play comes with its
// timeline): it is pressed 20 ticks after it shows.
export async function pressNamed(page, name, settle = 0, { touch = false } = {}) {
  await page.waitForFunction((n) => window.dressup?.ready && window.dressup.locate(n), name, { timeout: 60000 });
  await waitTicks(page, 20);
  const at = await page.evaluate((n) => window.dressup.locate(n), name);
  if (!at) throw new Error(`'${name}' showed and went`);
  if (touch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
  if (settle) await waitTicks(page, settle);
}

// From a fresh page to the story screen: play, then next on the title.
export async function toTheStory(page, options) {
  await pressNamed(page, "play_button", 60, options);
  await pressNamed(page, "next_button", 100, options);
}
