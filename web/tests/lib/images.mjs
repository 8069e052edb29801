// Decoding and comparing pictures. The browser rasterises with Canvas 2D and the desktop with
// cairo, so edges differ by a shade or two everywhere; a real fault (a missing item, a wrong
// screen, a shifted layer) changes a whole area. Hence two measures: the mean difference over the
// whole picture, and the worst mean difference of any block of BLOCK x BLOCK pixels.
import { readFileSync, writeFileSync } from "node:fs";
import jpeg from "jpeg-js";
import { PNG } from "pngjs";

export const BLOCK = 16;

export function decodePng(buffer) {
  const png = PNG.sync.read(buffer);
  return { width: png.width, height: png.height, data: png.data };
}

export function decodeJpeg(buffer) {
  const img = jpeg.decode(buffer, { useTArray: true, formatAsRGBA: true });
  return { width: img.width, height: img.height, data: img.data };
}

export function readImage(path) {
  const buffer = readFileSync(path);
  return path.endsWith(".png") ? decodePng(buffer) : decodeJpeg(buffer);
}

export function isJpeg(buffer) {
  return buffer.length > 3 && buffer[0] === 0xff && buffer[1] === 0xd8 && buffer[2] === 0xff;
}

// A picture taken at a device pixel ratio of `factor`, brought to stage pixels by averaging.
export function shrink(img, factor) {
  if (factor === 1) return img;
  const width = Math.floor(img.width / factor), height = Math.floor(img.height / factor);
  const data = new Uint8Array(width * height * 4);
  const n = factor * factor;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      for (let c = 0; c < 4; c++) {
        let sum = 0;
        for (let dy = 0; dy < factor; dy++) {
          for (let dx = 0; dx < factor; dx++) sum += img.data[((y * factor + dy) * img.width + x * factor + dx) * 4 + c];
        }
        data[(y * width + x) * 4 + c] = Math.round(sum / n);
      }
    }
  }
  return { width, height, data };
}

// Mean absolute difference per colour channel (0..255) over the picture, and the worst block.
export function compareImages(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`sizes differ: ${a.width} x ${a.height} against ${b.width} x ${b.height}`);
  }
  const bw = Math.ceil(a.width / BLOCK), bh = Math.ceil(a.height / BLOCK);
  const blocks = new Float64Array(bw * bh), counts = new Uint32Array(bw * bh);
  let total = 0;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const i = (y * a.width + x) * 4;
      const d = (Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2])) / 3;
      total += d;
      const k = Math.floor(y / BLOCK) * bw + Math.floor(x / BLOCK);
      blocks[k] += d;
      counts[k]++;
    }
  }
  let worst = 0, worstAt = [0, 0];
  for (let k = 0; k < blocks.length; k++) {
    const mean = blocks[k] / counts[k];
    if (mean > worst) { worst = mean; worstAt = [(k % bw) * BLOCK, Math.floor(k / bw) * BLOCK]; }
  }
  return { mean: total / (a.width * a.height), worstBlock: worst, worstBlockAt: worstAt };
}

export function summarise(r) {
  return `mean difference ${r.mean.toFixed(2)}, worst ${BLOCK}-pixel block ${r.worstBlock.toFixed(1)} at (${r.worstBlockAt})`;
}

// The two pictures side by side with their difference, for looking at a failure.
export function writeComparison(path, a, b) {
  const png = new PNG({ width: a.width * 3, height: a.height });
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const i = (y * a.width + x) * 4;
      for (let c = 0; c < 3; c++) {
        const row = y * a.width * 3;
        png.data[(row + x) * 4 + c] = a.data[i + c];
        png.data[(row + a.width + x) * 4 + c] = b.data[i + c];
        png.data[(row + 2 * a.width + x) * 4 + c] = Math.min(255, 4 * Math.abs(a.data[i + c] - b.data[i + c]));
      }
      for (let k = 0; k < 3; k++) png.data[(y * a.width * 3 + k * a.width + x) * 4 + 3] = 255;
    }
  }
  writeFileSync(path, PNG.sync.write(png));
}
