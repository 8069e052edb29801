// The canvas calls (src/runtime/web/js/library_dressup.js) read the program's records by the
// layout both sides are built from (build/wasm/generated/library_records.js): here they run in
// Chromium on a heap of the test's own, fed records written by field name, and must honour every
// field the desktop honours: a text field wraps only where it is multiline and wraps words (as
// pango lays it out on the desktop), and its colour and marked letters come from their own fields.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launchBrowser } from "./lib/browser.mjs";
import { ROOT } from "./lib/native.mjs";

const GENERATED = join(ROOT, "build", "wasm", "generated", "library_records.js");
const LIBRARY = join(ROOT, "src", "runtime", "web", "js", "library_dressup.js");

// Runs in the page: the emscripten surroundings the library expects, then helpers that write a
// record by field name and call the library's functions.
function harness([recordsJs, libraryJs]) {
  const heap = new ArrayBuffer(1 << 22);
  Object.assign(globalThis, {
    HEAPU8: new Uint8Array(heap), HEAPF64: new Float64Array(heap), HEAPU32: new Uint32Array(heap),
    LibraryManager: { library: {} },
    mergeInto: (library, symbols) => Object.assign(library, symbols),
    UTF8ToString: (ptr) => {
      let end = ptr;
      while (HEAPU8[end]) end++;
      return new TextDecoder().decode(HEAPU8.subarray(ptr, end));
    },
  });
  (0, eval)(recordsJs);
  (0, eval)(libraryJs);
  const library = LibraryManager.library;
  globalThis.DR = library.$DR;
  globalThis.DP = library.$DP;
  let next = 8;
  const alloc = (bytes) => { const at = next; next += Math.ceil(bytes / 8) * 8; return at; };
  globalThis.records = {
    reset: () => { next = 8; },
    // A record of `name` with the given fields (every other field 0).
    write(name, fields) {
      const layout = DR[name], at = alloc(8 * layout.length);
      HEAPF64.fill(0, at >> 3, (at >> 3) + layout.length);
      for (const [field, value] of Object.entries(fields)) {
        if (!(field in layout)) throw new Error(`${name} has no field ${field}`);
        HEAPF64[(at >> 3) + layout[field]] = value;
      }
      return at;
    },
    string(text) {
      const bytes = new TextEncoder().encode(text), at = alloc(bytes.length + 1);
      HEAPU8.set(bytes, at);
      HEAPU8[at + bytes.length] = 0;
      return at;
    },
    call: (name, ...args) => library[name](...args),
    alloc,
  };
}

const WORDS = "one two three four five six";

describe("the canvas calls read their records by the shared layout", () => {
  let browser, page;
  before(async () => {
    browser = await launchBrowser();
    page = await browser.newPage();
    await page.evaluate(harness, [readFileSync(GENERATED, "utf8"), readFileSync(LIBRARY, "utf8")]);
  });
  after(async () => { await browser?.close(); });

  // The box height of WORDS in a box 60 px wide, against the height of its box on one line.
  const linesOf = (style) => page.evaluate(([style, text]) => {
    const box = (fields) => {
      records.reset();
      const size = records.alloc(16);
      records.call("dressup_canvas_text_box", records.string(text), records.string("sans-serif"), records.write("TextStyle", fields), size);
      return HEAPF64[(size >> 3) + 1];
    };
    const base = { size: 20, a: 1 };
    return box({ ...base, box_width: 60, ...style }) / box({ ...base, box_width: 0 });
  }, [style, WORDS]);

  const CASES = [
    { style: { multiline: 1, word_wrap: 1 }, wraps: true },
    { style: { multiline: 0, word_wrap: 1 }, wraps: false },
    { style: { multiline: 1, word_wrap: 0 }, wraps: false },
    { style: { multiline: 0, word_wrap: 0 }, wraps: false },
  ];
  for (const { style, wraps } of CASES) {
    it(`a field of ${JSON.stringify(style)} ${wraps ? "wraps" : "stays on one line"}, as on the desktop`, async () => {
      const height = await linesOf(style);
      if (wraps) assert.ok(height > 2, `${height.toFixed(2)} times one line's height`);
      else assert.equal(height, 1);
    });
  }

  it("draws the text in its colour and the marked letters in the mark's", async () => {
    const seen = await page.evaluate(() => {
      records.reset();
      const width = 200, height = 60;
      const matrix = records.write("Matrix", { a: 1, d: 1 });
      // Six wide letters: the first three plain red, the last three marked blue.
      const style = records.write("TextStyle", { size: 40, bold: 1, r: 1, a: 1, mark_begin: 3, mark_end: 6, mark_b: 1, mark_a: 1 });
      records.call("dressup_raster_begin", width, height);
      records.call("dressup_canvas_text", matrix, records.string("MMMMMM"), records.string("sans-serif"), style);
      const pixels = records.alloc(width * height * 4);
      records.call("dressup_raster_read", records.call("dressup_raster_keep"), pixels);
      const count = { red: 0, blue: 0, redRight: 0, blueLeft: 0 };
      // Where the marked run starts: the width of the three plain letters, as the layout measures.
      const ctx = DP.measuring();
      ctx.font = "bold 40px \"sans-serif\", sans-serif";
      const split = DP.gutter + ctx.measureText("MMM").width;
      for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
          const p = pixels + (y * width + x) * 4;
          const [r, g, b, a] = HEAPU8.subarray(p, p + 4);
          if (a < 200) continue;
          if (r > 200 && g < 50 && b < 50) { count.red++; if (x > split + 1) count.redRight++; }
          if (b > 200 && r < 50 && g < 50) { count.blue++; if (x < split - 1) count.blueLeft++; }
        }
      }
      return count;
    });
    assert.ok(seen.red > 100, `only ${seen.red} red pixels`);
    assert.ok(seen.blue > 100, `only ${seen.blue} blue pixels`);
    assert.equal(seen.redRight, 0, "plain colour past the marked letters' start");
    assert.equal(seen.blueLeft, 0, "the mark's colour on the plain letters");
  });
});
