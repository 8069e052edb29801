// web/boot/split_content.py: what the browser's program starts with (the pack) and what arrives
// while its preloader runs. The preloader's own art must be packed, or its first frames would be
// empty; art that only later screens show arrives; a library the script cannot follow, or one
// whose first frame has no preloader to wait, keeps all its art packed.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, it } from "node:test";
import { ROOT } from "./lib/native.mjs";
import { workDir } from "./lib/setup.mjs";

const SPLIT = fileURLToPath(new URL("../boot/split_content.py", import.meta.url));

function walk(dir, top = dir) {
  let entries;
  try { entries = readdirSync(dir, { withFileTypes: true }); } catch { return []; }
  return entries.flatMap((e) => (e.isDirectory() ? walk(join(dir, e.name), top) : [relative(top, join(dir, e.name))])).sort();
}

function split(content) {
  const out = workDir("split");
  execFileSync("python3", [SPLIT, content, join(out, "boot"), join(out, "web")]);
  const listed = JSON.parse(readFileSync(join(out, "web", "arriving.json"), "utf8")).files;
  return { packed: walk(join(out, "boot")), arriving: walk(join(out, "web", "content")), listed };
}

function library(files) {
  const dir = workDir("content");
  for (const [name, text] of Object.entries(files)) {
    mkdirSync(dirname(join(dir, name)), { recursive: true });
    writeFileSync(join(dir, name), text);
  }
  return dir;
}

const at = (art) => ({ id: 1, art });
// A document whose first frame holds a preloader (by its instance name) and whose second frame the
// game; the game shows art/game.svg, the preloader art/bar.svg, a parent gate no placement places
// art/gate.svg, and a bitmap on the game's frame.
const GAME = {
  document: "Doc_",
  symbols: {
    Doc_: { extends: "game_engine.main::Main", frames: [
      { placements: [{ id: 1, symbol: "Loading_", name: "preloader" }] },
      { placements: [{ id: 2, symbol: "Game_", name: "game" }] }] },
    Loading_: { extends: "game_engine.preloader::Preloader", frames: [{ placements: [at("art/bar.svg#bar"), { id: 2, symbol: "Bar_" }] }] },
    Bar_: { extends: "game_engine.progress_bar::LoadingBar", frames: [{ placements: [at("art/./bar.svg#fill")] }] },
    Game_: { extends: "runtime.display::Clip", frames: [{ placements: [at("art/game.svg#sky"), at("art/bar.svg#bar"), { id: 3, bitmap: "art/photo.png" }] }] },
    "game_engine.network::ParentGate": { frames: [{ placements: [at("art/gate.svg#gate")] }] },
  },
  sounds: { Click: "sounds/click.ogg" },
};
const FILES = {
  "settings.json": "{}",
  "art/bar.svg": "<svg/>", "art/game.svg": "<svg/>", "art/gate.svg": "<svg/>", "art/photo.png": "png",
  "sounds/click.ogg": "ogg", "sounds/README.md": "notes", "demo.script": "wait 1", "tools/make.py": "",
};

const withoutPreloader = structuredClone(GAME);
withoutPreloader.symbols.Doc_.frames[0].placements = [{ id: 1, symbol: "Game_", name: "game" }];

const CASES = [
  {
    name: "a preloader's art is packed, the later screens' art arrives",
    library: "// written by a tool\n" + JSON.stringify(GAME, null, 1),
    packed: ["art/bar.svg", "art/gate.svg", "art/photo.png", "library.json", "settings.json"],
    arriving: ["art/game.svg", "sounds/click.ogg"],
  },
  {
    name: "a first frame without a preloader goes on at once: all art is packed",
    library: JSON.stringify(withoutPreloader),
    packed: ["art/bar.svg", "art/game.svg", "art/gate.svg", "art/photo.png", "library.json", "settings.json"],
    arriving: ["sounds/click.ogg"],
  },
  {
    name: "a library that does not parse keeps all its art packed, for the program to report",
    library: JSON.stringify(GAME).slice(0, -3),
    packed: ["art/bar.svg", "art/game.svg", "art/gate.svg", "art/photo.png", "library.json", "settings.json"],
    arriving: ["sounds/click.ogg"],
  },
];

describe("splitting the content for the browser", () => {
  for (const c of CASES) {
    it(c.name, () => {
      const dir = library({ ...FILES, "library.json": c.library });
      const { packed, arriving, listed } = split(dir);
      assert.deepEqual(packed, c.packed);
      assert.deepEqual(arriving, c.arriving);
      assert.deepEqual(listed.map((f) => [f.path, f.url, f.bytes]),
        c.arriving.map((f) => [`/content/${f}`, `content/${f}`, readFileSync(join(dir, f)).length]));
    });
  }

  it("packs the game's preloader art and leaves none of its content out or twice", () => {
    const content = join(ROOT, "content");
    const { packed, arriving } = split(content);
    for (const f of ["library.json", "settings.json", "art/preloader.svg", "art/screens.svg"]) assert.ok(packed.includes(f), `${f} is not packed`);
    for (const f of ["art/outfits.svg", "art/hair.svg", "sounds/Music.ogg"]) assert.ok(arriving.includes(f), `${f} does not arrive`);
    const played = walk(content).filter((f) => !/^(samples|tools)\//.test(f) && !/\.(md|jsonc|script|py|sh)$/.test(f));
    assert.deepEqual([...packed, ...arriving].sort(), played);
  });
});
