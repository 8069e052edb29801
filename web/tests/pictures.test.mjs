// The picture bounds the browser tests use tell a faithful picture from a faulty one, on this
// game's own screens: softened edges pass; an item not worn or a line of text set 4 pixels off fail.
import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { readImage } from "./lib/images.mjs";
import { playNative } from "./lib/native.mjs";
import { routeFor, shotFile } from "./lib/route.mjs";
import { closestMatch, workDir } from "./lib/setup.mjs";

// Each pixel halfway to the mean of its 3 x 3 neighbourhood: edges antialiased another way.
function soften(img) {
  const out = { width: img.width, height: img.height, data: Uint8Array.from(img.data) };
  for (let y = 1; y < img.height - 1; y++) {
    for (let x = 1; x < img.width - 1; x++) {
      for (let c = 0; c < 3; c++) {
        let sum = 0;
        for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) sum += img.data[((y + dy) * img.width + x + dx) * 4 + c];
        const i = (y * img.width + x) * 4 + c;
        out.data[i] = Math.round((img.data[i] + sum / 9) / 2);
      }
    }
  }
  return out;
}

// The rectangle moved `dx` pixels to the left, as a text set off would be.
function shiftLeft(img, [x0, y0, w, h], dx) {
  const out = { width: img.width, height: img.height, data: Uint8Array.from(img.data) };
  for (let y = y0; y < y0 + h; y++) {
    for (let x = x0; x < x0 + w; x++) {
      for (let c = 0; c < 4; c++) out.data[(y * img.width + x - dx) * 4 + c] = img.data[(y * img.width + x) * 4 + c];
    }
  }
  return out;
}

describe("the picture bounds", () => {
  let dressed, undressed;
  const end = (dir) => readImage(shotFile(dir, "end", 0));
  const against = (img, dir, label, expectFailure = false) =>
    closestMatch(img, [{ name: "the desktop's end screen", image: end(dir) }], `bounds-${label}`, { keepFailure: !expectFailure });

  before(() => {
    const route = routeFor({ tiles: false });
    dressed = playNative(route, workDir("bounds-dressed")).dir;
    undressed = playNative(route.filter((s) => s.click !== "item_3_1"), workDir("bounds-undressed")).dir;
  });

  it("pass a picture whose edges are softened", () => {
    const r = against(soften(end(dressed)), dressed, "softened");
    assert.ok(r.ok, r.message);
  });

  it("fail a picture without the item the route put on", () => {
    const r = against(end(undressed), dressed, "undressed", true);
    assert.ok(!r.ok, r.message);
  });

  it("fail a picture whose name is set 4 pixels off", () => {
    // The name field of the end screen.
    const r = against(shiftLeft(end(dressed), [640, 200, 120, 50], 4), dressed, "name-off", true);
    assert.ok(!r.ok, r.message);
  });
});
