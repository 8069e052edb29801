// The route both programs play: preloader, title, the name, one item, the end screen, save.
// Waits are in stage ticks after the step before; `shot` points are where the screen is still.
export const NAME = "mia";

const ROUTE = [
  { wait: 120 },
  { shot: "preloader-ready" },
  { click: "play_button" },
  { wait: 60 },
  { shot: "title" },
  { click: "next_button" },
  { wait: 100 },
  { name: NAME },
  // Long enough for the trail behind the taps to come to rest and fade: where its pieces lie along
  // the way depends on the tick each tap fell on, which the page's own clock does not repeat.
  { wait: 20 },
  { shot: "story" },
  { click: "next_button" },
  { wait: 100 },
  { shot: "dressup" },
  { click: "item_3_1" },
  { wait: 30 },
  { shot: "dressup-item" },
  { click: "next_button" },
  { wait: 100 },
  { shot: "end" },
  { save: "save_button" },
  { wait: 10 },
];

// The route as one input plays it: the name typed on the keyboard, or tapped on the story's letter
// tiles, a letter a tick, in both programs alike (a tap also moves the pointer, and its trail).
// Tapped, every press lifts its finger: the desktop's pointer leaves the stage after it, as the
// page's does. `taps` replaces the name by tiles of its own ("back" is the backspace tile).
export function routeFor({ tiles, taps = null }) {
  const lifted = (step) => (tiles && (step.click || step.save) ? { ...step, lift: true } : step);
  return ROUTE.flatMap((step) => {
    if (!step.name) return [lifted(step)];
    const keys = taps || [...step.name];
    return keys.flatMap((letter, k) => [...(k ? [{ wait: 1 }] : []), tiles ? lifted({ click: `key_${letter}` }) : { key: letter }]);
  });
}

// The browser's frame loop runs on its own clock, so its picture of a point is a tick or a few
// late (a screenshot takes time): the desktop program takes each shot at these ticks around the
// point, and the browser's picture is held to the closest of those it may have shown.
export const SHOT_TICKS = [-2, -1, 0, 1, 2, 3, 4, 5, 6];

export function shotFile(dir, name, tick) {
  return `${dir}/${name}@${tick}.png`;
}

function shotLines(dir, name) {
  const lines = [];
  SHOT_TICKS.forEach((tick, k) => {
    if (k > 0) lines.push(`wait ${tick - SHOT_TICKS[k - 1]}`);
    lines.push(`shot ${shotFile(dir, name, tick)}`);
    if (tick === 0) lines.push(`dump ${dir}/${name}.json`);
  });
  return lines;
}

// The headless script of the route for the desktop program. Before each press it writes the
// display tree, so the browser presses the same places.
export function nativeScript(route, dir) {
  const lines = [];
  route.forEach((step, i) => {
    const next = route[i + 1];
    // The first shot tick comes before the point itself.
    if (step.wait) lines.push(`wait ${next?.shot ? step.wait + SHOT_TICKS[0] : step.wait}`);
    if (step.shot) lines.push(...shotLines(dir, step.shot));
    const pressed = step.click || step.save;
    if (pressed) lines.push(`dump ${dir}/step-${i}.json`, `click ${pressed}`, ...(step.lift ? ["leave"] : []));
    if (step.key) lines.push(`type ${step.key}`);
  });
  lines.push("quit");
  return lines.join("\n") + "\n";
}
