// The page's GPU compositor (page/compositor.js) in Chromium's WebGL2: draw lists made by hand
// against the pixels they must give, and the game falling back to the 2D canvas when the context
// is lost.
import assert from "node:assert/strict";
import { join } from "node:path";
import { describe, it } from "node:test";
import { watchPage } from "./lib/browser.mjs";
import { GamePage, STAGE } from "./lib/game.mjs";
import { decodePng } from "./lib/images.mjs";
import { SEED } from "./lib/native.mjs";
import { closestMatch, servedBuildAndBrowser, webBuild } from "./lib/setup.mjs";

const FRAME = { width: 16, height: 8 };
const BACKGROUND = 0x204080;

// Runs in the page: a heap of rasters, lists of draws over it, the frame read back as R, G, B, A.
// Without `gl` the context is never made: the lists are drawn on the game's own 2D canvas.
function harness({ frame, background, gl = true }) {
  const heap = new Uint8Array(4096);
  const kept = new Map();  // the canvases of rasters the page keeps, by image id
  let top = 0;
  const calls = { drawArrays: 0, clear: 0, getImageData: 0 };
  for (const name of ["drawArrays", "clear"]) {
    const original = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...args) { calls[name]++; return original.apply(this, args); };
  }
  const read = CanvasRenderingContext2D.prototype.getImageData;
  CanvasRenderingContext2D.prototype.getImageData = function (...args) { calls.getImageData++; return read.apply(this, args); };
  const under = document.createElement("canvas");
  under.id = "game";
  document.body.appendChild(under);
  window.dressupCompositor.prepare(under, true);
  const started = gl ? window.dressupCompositor.begin() : false;
  window.test = {
    started, calls,
    // A raster of premultiplied 0xAARRGGBB words (B, G, R, A bytes): its byte address.
    raster(words) {
      const at = top;
      new Uint32Array(heap.buffer, at, words.length).set(words);
      top += words.length * 4;
      return at;
    },
    overwrite(at, words) { new Uint32Array(heap.buffer, at, words.length).set(words); },
    // The same words on a canvas the page keeps (as the canvas backend leaves a raster): its image id.
    keptRaster(words, width) {
      const c = document.createElement("canvas");
      c.width = width;
      c.height = words.length / width;
      const ctx = c.getContext("2d");
      const image = ctx.createImageData(c.width, c.height);
      words.forEach((w, i) => {
        const a = w >>> 24, un = (v) => (a ? Math.round((v * 255) / a) : 0);
        image.data.set([un((w >>> 16) & 255), un((w >>> 8) & 255), un(w & 255), a], i * 4);
      });
      ctx.putImageData(image, 0, 0);
      const id = kept.size + 1;
      kept.set(id, { canvas: c, ctx });
      return id;
    },
    // draws: { id, at, image, width, height, alpha, m: [a, b, c, d, tx, ty], filtered }; ahead: the
    // same, rasters hidden so far that the page may upload ahead
    draw(regions, draws, forgotten = [], ahead = []) {
      const words = [regions.length, draws.length, forgotten.length, frame.width, frame.height, background, ahead.length];
      const push = (d) => words.push(d.id, d.image ? 0 : d.at, d.width, d.height, d.alpha ?? 1, ...(d.m || [1, 0, 0, 1, 0, 0]), d.filtered ? 1 : 0, d.image ?? 0);
      for (const r of regions) words.push(...r, 0);
      draws.forEach(push);
      words.push(...forgotten);
      ahead.forEach(push);
      window.dressupCompositor.draw(Float64Array.from(words), heap, (id) => kept.get(id));
    },
    pixels() {
      const c = document.createElement("canvas");
      c.width = frame.width;
      c.height = frame.height;
      const ctx = c.getContext("2d");
      ctx.drawImage(document.querySelector(gl ? "canvas[aria-hidden]" : "#game"), 0, 0);
      return Array.from(read.call(ctx, 0, 0, frame.width, frame.height).data);
    },
  };
}

async function compositorPage(browser, { gl = true } = {}) {
  const page = await browser.newPage();
  const faults = watchPage(page);
  await page.setContent("<!doctype html><body></body>");
  await page.addScriptTag({ path: join(webBuild(), "compositor.js") });
  await page.evaluate(harness, { frame: FRAME, background: BACKGROUND, gl });
  assert.equal(await page.evaluate(() => window.test.started), gl, gl ? "WebGL2 is there in this Chromium" : "no context is made");
  return { page, faults };
}

const rgbaAt = (pixels, x, y) => pixels.slice((y * FRAME.width + x) * 4, (y * FRAME.width + x) * 4 + 4);
const BG = [0x20, 0x40, 0x80, 255];
const WHOLE = [0, 0, FRAME.width, FRAME.height];

function near(actual, expected, what, slack = 1) {
  const off = actual.some((v, i) => Math.abs(v - expected[i]) > slack);
  assert.ok(!off, `${what}: ${JSON.stringify(actual)}, not ${JSON.stringify(expected)}`);
}

describe("the GPU compositor in Chromium", () => {
  const env = servedBuildAndBrowser();

  for (const gl of [true, false]) {
  it(`lays rasters down pixel for pixel, their channels and alpha as the CPU compositor makes them (${gl ? "WebGL2" : "on the 2D canvas, before the context"})`, { timeout: 60000 }, async () => {
    const { page, faults } = await compositorPage(env.browser, { gl });
    // Opaque red, green, blue, and red half covered (premultiplied), drawn at half alpha over the
    // background: a swapped channel, a straight-alpha blend or a lost alpha each show.
    const cases = [
      { name: "opaque red", word: 0xFFFF0000, alpha: 1, expected: [255, 0, 0, 255] },
      { name: "opaque green", word: 0xFF00FF00, alpha: 1, expected: [0, 255, 0, 255] },
      { name: "opaque blue", word: 0xFF0000FF, alpha: 1, expected: [0, 0, 255, 255] },
      { name: "opaque red at half alpha", word: 0xFFFF0000, alpha: 0.5, expected: [143, 32, 64, 255] },
      { name: "half-covered red (premultiplied) at half alpha", word: 0x80800000, alpha: 0.5, expected: [88, 48, 96, 255] },
    ];
    // Each from the program's pixels (rows 3 and 4) and from a canvas the page keeps (row 6 and 7):
    // the two uploads read their channels apart and must give the same.
    const draws = await page.evaluate((cs) => cs.flatMap((c, k) => [
      { id: k + 1, at: window.test.raster([c.word, c.word]), width: 1, height: 2, alpha: c.alpha, m: [1, 0, 0, 1, 2 * k + 1, 3] },
      { id: k + 101, image: window.test.keptRaster([c.word, c.word], 1), width: 1, height: 2, alpha: c.alpha, m: [1, 0, 0, 1, 2 * k + 1, 6] },
    ]), cases);
    await page.evaluate(([r, d]) => window.test.draw(r, d), [[WHOLE], draws]);
    const pixels = await page.evaluate(() => window.test.pixels());
    cases.forEach((c, k) => {
      for (const [row, from] of [[3, "the program's pixels"], [6, "a kept canvas"]]) {
        near(rgbaAt(pixels, 2 * k + 1, row), c.expected, `${c.name}, from ${from}`);
        near(rgbaAt(pixels, 2 * k + 1, row + 1), c.expected, `${c.name}, its second row, from ${from}`);
        near(rgbaAt(pixels, 2 * k + 2, row), BG, `beside ${c.name}, from ${from}`, 0);
      }
    });
    if (gl) assert.equal(await page.evaluate(() => window.dressupCompositor.stats.canvasUploads), cases.length);
    else assert.equal(await page.evaluate(() => window.test.calls.getImageData), 0, "a kept canvas is drawn, never read");
    near(rgbaAt(pixels, 0, 0), BG, "the background", 0);
    assert.deepEqual(faults, []);
    await page.close();
  });
  }

  it("before the context, draws only the changed regions on the 2D canvas, a raster placed, scaled and faded as with WebGL2", { timeout: 60000 }, async () => {
    const pictures = [];
    for (const gl of [true, false]) {
      const { page, faults } = await compositorPage(env.browser, { gl });
      // A 2 x 2 raster of four colours, one half covered, and a kept canvas: moved, doubled, faded.
      const [at, image] = await page.evaluate(() => {
        const words = [0xFFFF0000, 0xFF00FF00, 0x80000080, 0xFFFFFFFF];
        return [window.test.raster(words), window.test.keptRaster(words, 2)];
      });
      const draws = [
        { id: 1, at, width: 2, height: 2, m: [1, 0, 0, 1, 1, 1] },
        { id: 2, image, width: 2, height: 2, m: [2, 0, 0, 2, 4, 2] },
        { id: 3, at, width: 2, height: 2, alpha: 0.5, m: [1, 0, 0, 1, 9, 5] },
        { id: 4, image, width: 2, height: 2, m: [1, 0, 0, 1, 13, 0] },
      ];
      await page.evaluate(([r, d]) => window.test.draw(r, d), [[WHOLE], draws]);
      // A second list whose region leaves the right-hand raster out: it stays as it was.
      await page.evaluate(([r, d]) => window.test.draw(r, d), [[[0, 0, 10, 8]], draws.slice(0, 3).map((d) => ({ ...d, m: [...d.m.slice(0, 5), d.m[5] + 1] }))]);
      pictures.push(await page.evaluate(() => window.test.pixels()));
      assert.deepEqual(faults, []);
      await page.close();
    }
    const [onGpu, onCanvas] = pictures;
    for (let y = 0; y < FRAME.height; y++)
      for (let x = 0; x < FRAME.width; x++) near(rgbaAt(onCanvas, x, y), rgbaAt(onGpu, x, y), `pixel ${x}, ${y} on the 2D canvas against WebGL2's`);
    near(rgbaAt(onCanvas, 1, 2), [255, 0, 0, 255], "the moved raster's first pixel");
    near(rgbaAt(onCanvas, 1, 1), BG, "where it was before it moved", 0);
    near(rgbaAt(onCanvas, 13, 0), [255, 0, 0, 255], "the raster outside the second region, kept");
  });

  it("redraws only the changed regions, where a moved raster leaves no trace, and nothing in a quiet frame", { timeout: 60000 }, async () => {
    const { page, faults } = await compositorPage(env.browser);
    const red = await page.evaluate(() => window.test.raster([0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000]));
    const square = (x, y) => ({ id: 1, at: red, width: 2, height: 2, m: [1, 0, 0, 1, x, y] });
    await page.evaluate(([r, d]) => window.test.draw(r, d), [[WHOLE], [square(2, 2)]]);
    // Moved: the old place and the new one are the changed regions.
    await page.evaluate(([r, d]) => window.test.draw(r, d), [[[2, 2, 4, 4], [10, 4, 12, 6]], [square(10, 4)]]);
    let pixels = await page.evaluate(() => window.test.pixels());
    near(rgbaAt(pixels, 2, 2), BG, "where the square was");
    near(rgbaAt(pixels, 11, 5), [255, 0, 0, 255], "where it went");
    // A region that leaves a pixel out keeps it as it was: only what changed is drawn.
    await page.evaluate(([r, d]) => window.test.draw(r, d), [[[0, 0, 11, 8]], []]);
    pixels = await page.evaluate(() => window.test.pixels());
    near(rgbaAt(pixels, 10, 4), BG, "inside the region");
    near(rgbaAt(pixels, 11, 4), [255, 0, 0, 255], "outside the region, kept");
    const before = await page.evaluate(() => ({ ...window.test.calls }));
    await page.evaluate(() => window.test.draw([], []));
    assert.deepEqual(await page.evaluate(() => ({ ...window.test.calls })), before, "a quiet frame makes no draw and no clear");
    assert.deepEqual(await page.evaluate(() => window.test.pixels()), pixels, "a quiet frame keeps the picture");
    assert.deepEqual(faults, []);
    await page.close();
  });

  it("keeps a texture per raster until the program lets the raster go", { timeout: 60000 }, async () => {
    const { page } = await compositorPage(env.browser);
    const [a, b] = await page.evaluate(() => [window.test.raster([0xFFFF0000]), window.test.raster([0xFF00FF00])]);
    const one = (id, at, x) => ({ id, at, width: 1, height: 1, m: [1, 0, 0, 1, x, 0] });
    await page.evaluate(([r, d]) => window.test.draw(r, d), [[WHOLE], [one(1, a, 0), one(2, b, 1)]]);
    await page.evaluate(([r, d]) => window.test.draw(r, d), [[WHOLE], [one(1, a, 0), one(2, b, 1)]]);
    let gpu = await page.evaluate(() => ({ ...window.dressupCompositor.stats }));
    assert.equal(gpu.uploads, 2, "each raster uploaded once");
    assert.equal(gpu.textureBytes, 8);
    // Raster 1 let go: its texture goes with it.
    await page.evaluate(([r, d, f]) => window.test.draw(r, d, f), [[WHOLE], [one(2, b, 1)], [1]]);
    gpu = await page.evaluate(() => ({ ...window.dressupCompositor.stats }));
    assert.equal(gpu.textures, 1);
    assert.equal(gpu.textureBytes, 4);
    await page.close();
  });

  it("draws a game's first frame from the list on its 2D canvas, nothing read back, as the CPU compositor puts it; then the GPU draws", { timeout: 120000 }, async () => {
    // Before any script of the page: the first picture on the game's canvas, how it came, the
    // rasters read back into the program by then; `noWebgl2` leaves the browser without WebGL2.
    const firstFrame = ({ noWebgl2 }) => {
      if (noWebgl2) {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) { return type === "webgl2" ? null : getContext.call(this, type, ...rest); };
      }
      window.firstFrame = null;
      for (const name of ["drawImage", "putImageData"]) {
        const original = CanvasRenderingContext2D.prototype[name];
        CanvasRenderingContext2D.prototype[name] = function (...args) {
          if (this.canvas.id === "game" && !window.firstFrame) {
            window.firstFrame = { by: name, reads: window.dressup.gpu.rasterReads, picture: null };
            // Once the frame's task has drawn it all.
            queueMicrotask(() => { window.firstFrame.picture = this.canvas.toDataURL("image/png"); });
          }
          return original.apply(this, args);
        };
      }
    };
    const runs = {};
    for (const [name, query, noWebgl2] of [["gpu", "", false], ["gpu=off", "&gpu=off", false], ["no WebGL2", "", true]]) {
      const context = await env.browser.newContext({ viewport: STAGE, deviceScaleFactor: 1 });
      await context.addInitScript(firstFrame, { noWebgl2 });
      const page = await context.newPage();
      const faults = watchPage(page);
      const lines = [];
      page.on("console", (m) => { if (/without the GPU/.test(m.text())) lines.push(m.text()); });
      const game = new GamePage(page);
      try {
        await game.open(`${env.server.url}?seed=${SEED}${query}`);
        await page.waitForFunction(() => window.firstFrame?.picture, null, { timeout: 30000 });
        await game.waitTicks(20);
        const first = await page.evaluate(() => window.firstFrame);
        runs[name] = { ...first, picture: decodePng(Buffer.from(first.picture.split(",")[1], "base64")), gpu: await page.evaluate(() => ({ ...window.dressup.gpu })), lines };
        assert.deepEqual(faults, [], name);
      } finally {
        await context.close();
      }
    }
    const gpu = runs.gpu, off = runs["gpu=off"], none = runs["no WebGL2"];
    assert.deepEqual([gpu.by, gpu.reads, gpu.gpu.canvasListFrames, gpu.gpu.mode, gpu.lines], ["drawImage", 0, 1, "webgl2", []]);
    assert.deepEqual([off.by, off.gpu.canvasListFrames, off.gpu.mode], ["putImageData", 0, "canvas"]);
    assert.deepEqual([none.by, none.reads, none.gpu.canvasListFrames, none.gpu.mode, none.lines],
                     ["drawImage", 0, 1, "canvas", ["the game draws without the GPU: this browser offers no WebGL2"]]);
    for (const [name, run] of [["with the GPU to come", gpu], ["without WebGL2", none]]) {
      const same = closestMatch(run.picture, [{ name: "the first frame the CPU compositor put", image: off.picture }], `first-frame-${name.replace(/ /g, "-")}`);
      assert.ok(same.ok, `${name}: ${same.message}`);
    }
  });

  // A budget of 128 bytes, 16 a frame: what a cover hides goes up ahead in frames that uploaded
  // little, a large one a row at a time, never past the budget, and the frame that uncovers them
  // draws from those textures; a texture let go or evicted is uploaded again when drawn.
  it("uploads hidden rasters ahead within the frame's room and the budget, and draws them when uncovered", { timeout: 60000 }, async () => {
    const { page, faults } = await compositorPage(env.browser);
    const result = await page.evaluate(() => {
      const t = window.test, c = window.dressupCompositor, s = c.stats;
      c.setBudget(128, 16);
      const raster = (id, word, width, height, x, y) =>
        ({ id, at: t.raster(new Array(width * height).fill(word)), width, height, m: [1, 0, 0, 1, x, y] });
      const kept = (id, word, width, height, x, y) =>
        ({ id, image: t.keptRaster(new Array(width * height).fill(word), width), width, height, m: [1, 0, 0, 1, x, y] });
      const red = raster(1, 0xFFFF0000, 2, 2, 1, 1), green = kept(2, 0xFF00FF00, 2, 2, 5, 1);
      const blue = raster(3, 0xFF0000FF, 1, 1, 9, 1), shown = raster(5, 0xFF808080, 2, 2, 1, 5);
      // Too large for a frame's room: a row of 16 bytes at a time, from a kept canvas and from the program.
      const rows = [0xFFFFFFFF, 0xFFFFFF00, 0xFFFF00FF].flatMap((w) => [w, w, w, w]);
      const wide = { id: 4, image: t.keptRaster(rows, 4), width: 4, height: 3, m: [1, 0, 0, 1, 10, 4] }, extra = raster(7, 0xFFFFFF00, 4, 2, 5, 5);
      const tall = { id: 9, at: t.raster([0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF]), width: 2, height: 3, m: [1, 0, 0, 1, 6, 4] };
      const steps = [];
      const note = (what) => steps.push({ what, aheadUploads: s.aheadUploads, uploads: s.uploads, uploadedBytes: s.uploadedBytes, textureBytes: s.textureBytes, evicted: s.evicted, clears: t.calls.clear });
      t.draw([[0, 0, 16, 8]], [], [], [red, green, blue]);
      note("first frame: room for one");
      t.draw([], [], [], [red, green, blue]);
      note("a quiet frame: the next");
      t.draw([[0, 4, 4, 8]], [shown], [], [blue]);
      note("a frame that uploaded its room");
      t.draw([], [], [], [blue, wide]);
      note("the small one, and the large one begun");
      t.draw([], [], [], [wide, extra]);
      note("a row of the large one");
      t.draw([], [], [], [extra, wide]);
      note("not past the budget; another row");
      t.draw([], [], [], [tall]);
      note("two rows of one from the program's pixels");
      t.draw([], [], [], [red, green, blue]);
      note("all there already");
      t.draw([[0, 0, 14, 8]], [red, green, blue, tall, wide, shown], [], []);
      note("uncovered");
      const uncovered = t.pixels();
      // Red let go; a new raster at its bytes, under a new id, is uploaded with its own pixels.
      t.overwrite(red.at, [0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF]);
      t.draw([[0, 0, 4, 4]], [{ ...red, id: 6 }], [1], []);
      note("a new raster where the one let go was");
      const huge = raster(8, 0xFF00FFFF, 2, 8, 14, 0);
      for (let i = 0; i < 91; i++) t.draw([[14, 0, 16, 8]], [huge], [], []);
      note("over budget for 91 frames");
      t.draw([[0, 4, 4, 8]], [shown], [], []);
      note("one evicted, drawn again");
      return { steps, uncovered, after: t.pixels() };
    });
    const expected = [
      // what, uploads ahead, texture bytes, bytes uploaded in all
      ["first frame: room for one", 1, 16, 16],
      ["a quiet frame: the next", 2, 32, 32],
      ["a frame that uploaded its room", 2, 48, 48],
      ["the small one, and the large one begun", 4, 100, 52],
      ["a row of the large one", 4, 100, 68],
      ["not past the budget; another row", 4, 100, 84],
      ["two rows of one from the program's pixels", 5, 124, 100],
      ["all there already", 5, 124, 100],
      ["uncovered", 5, 124, 124],
    ];
    expected.forEach(([what, ahead, bytes, uploaded], k) => {
      assert.equal(result.steps[k].what, what);
      assert.equal(result.steps[k].aheadUploads, ahead, `${what}: uploads ahead`);
      assert.equal(result.steps[k].textureBytes, bytes, `${what}: texture bytes`);
      assert.equal(result.steps[k].uploadedBytes, uploaded, `${what}: bytes uploaded`);
    });
    assert.equal(result.steps[1].clears, result.steps[0].clears, "an upload ahead draws nothing");
    assert.equal(result.steps[8].uploads, result.steps[7].uploads, "the frame that uncovers them makes no texture");
    const at = (pixels, x, y) => rgbaAt(pixels, x, y);
    near(at(result.uncovered, 1, 1), [255, 0, 0, 255], "red, uploaded ahead from the program's pixels");
    near(at(result.uncovered, 6, 2), [0, 255, 0, 255], "green, uploaded ahead from a kept canvas");
    near(at(result.uncovered, 9, 1), [0, 0, 255, 255], "blue");
    [[255, 255, 255, 255], [255, 255, 0, 255], [255, 0, 255, 255]].forEach((rgba, row) =>
      near(at(result.uncovered, 13, 4 + row), rgba, `the large one's row ${row}, uploaded a row at a time`));
    [[255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 255]].forEach((rgba, row) =>
      near(at(result.uncovered, 7, 4 + row), rgba, `the program's row ${row}, uploaded two rows and then one`));
    near(at(result.uncovered, 13, 7), BG, "below the large one");
    near(at(result.uncovered, 1, 5), [128, 128, 128, 255], "the raster drawn meanwhile");
    assert.equal(result.steps[9].uploads, result.steps[8].uploads + 1, "the new raster is uploaded");
    near(at(result.after, 1, 1), [0, 0, 255, 255], "the new raster's pixels, not the texture of the one let go");
    assert.equal(result.steps[10].evicted, 4, "over budget, the idle textures go, until it holds again");
    assert.equal(result.steps[11].uploads, result.steps[10].uploads + 1, "an evicted texture is uploaded again when drawn");
    near(at(result.after, 1, 5), [128, 128, 128, 255], "the evicted raster drawn again");
    near(at(result.after, 15, 6), [0, 255, 255, 255], "the raster drawn while over budget");
    assert.deepEqual(faults, []);
    await page.close();
  });

  it("falls back to the 2D canvas with one console line when the context is lost, and shows the same picture", { timeout: 120000 }, async () => {
    const context = await env.browser.newContext({ viewport: STAGE, deviceScaleFactor: 1 });
    const page = await context.newPage();
    const faults = watchPage(page);
    const lines = [];
    page.on("console", (m) => { if (/without the GPU/.test(m.text())) lines.push(m.text()); });
    const game = new GamePage(page);
    try {
      await game.open(`${env.server.url}?seed=${SEED}`);
      await game.waitTicks(150);
      assert.equal(await page.evaluate(() => window.dressup.gpu.mode), "webgl2");
      const onGpu = (await game.shot(0)).image;
      await page.evaluate(() => document.querySelector("canvas[aria-hidden]").getContext("webgl2").getExtension("WEBGL_lose_context").loseContext());
      game.base = await game.frames();
      await game.waitTicks(5);
      const after = await page.evaluate(() => ({ ...window.dressup.gpu }));
      assert.equal(after.mode, "canvas");
      assert.equal(after.lost, true);
      assert.deepEqual(lines, ["the game draws without the GPU: the WebGL2 context was lost"]);
      const onCanvas = (await game.shot(0)).image;
      const same = closestMatch(onCanvas, [{ name: "the picture on the GPU", image: onGpu }], "lost-context");
      assert.ok(same.ok, same.message);
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  });
});
