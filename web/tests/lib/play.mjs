// Plays the route in a page as the desktop program played it: each press where the desktop's
// display tree has it, each still point held to the desktop's shots of it.
import { readTree } from "./native.mjs";
import { closestMatch, desktopShots } from "./setup.mjs";

// The steps from `from` on; answers what differed from the desktop's shots and the download of
// the save, if the route saves.
export async function playRoute(game, route, desktop, label, from = 0) {
  const mismatches = [];
  let download = null;
  for (let i = from; i < route.length; i++) {
    const step = route[i];
    game.step = `step ${i} ${JSON.stringify(step)}`;
    const tree = () => readTree(`${desktop.dir}/step-${i}.json`);
    if (step.wait) await game.waitTicks(step.wait);
    if (step.shot) {
      const { image, late } = await game.shot(route[i - 1].wait);
      const match = closestMatch(image, desktopShots(desktop.dir, step.shot, late), `${label}-${step.shot}`);
      if (!match.ok) mismatches.push(match.message);
    }
    if (step.click) await game.press(tree(), step.click);
    if (step.key) await game.typeKey(step.key);
    if (step.save) {
      const arriving = game.page.waitForEvent("download", { timeout: 15000 });
      await game.press(tree(), step.save);
      download = await arriving;
    }
  }
  return { mismatches, download };
}
