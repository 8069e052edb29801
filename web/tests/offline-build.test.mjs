// web/offline/make_offline.py on a small build: the worker keeps every file of it, its version
// follows the files, the precompressed copies are the files, and the manifest and icons are there.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { randomBytes } from "node:crypto";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { before, describe, it } from "node:test";
import { decodePng } from "./lib/images.mjs";
import { ROOT } from "./lib/native.mjs";
import { workDir } from "./lib/setup.mjs";

const MAKE = fileURLToPath(new URL("../offline/make_offline.py", import.meta.url));

const PAGE = `<!doctype html><title>game</title>
<link rel="manifest" href="manifest.webmanifest"><link rel="icon" href="favicon.ico" sizes="any">
<script src="register-sw.js" defer></script>`;

function make(dir) {
  return execFileSync("python3", [MAKE, dir, "--content", join(ROOT, "content")], { encoding: "utf8" });
}

function worker(dir) {
  const text = readFileSync(join(dir, "sw.js"), "utf8");
  return {
    version: text.match(/const VERSION = "([0-9a-f]+)"/)[1],
    files: JSON.parse(text.match(/const FILES = (\[[^\]]*\])/)[1]),
  };
}

function walk(dir, top = dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(join(dir, e.name), top) : [relative(top, join(dir, e.name))]);
}

describe("making a build installable and offline", () => {
  let dir;
  const script = "const x = 1;\n".repeat(500);

  before(() => {
    dir = workDir("offline-build");
    mkdirSync(join(dir, "content", "sounds"), { recursive: true });
    writeFileSync(join(dir, "index.html"), PAGE);
    writeFileSync(join(dir, "game.js"), script);
    writeFileSync(join(dir, "content", "library.json"), JSON.stringify({ a: "b".repeat(400) }));
    writeFileSync(join(dir, "content", "sounds", "Click.ogg"), randomBytes(4000));
    writeFileSync(join(dir, "gone.js.br"), "left by an earlier build");
    make(dir);
  });

  it("keeps every file of the build, and the folder's own address", () => {
    const expected = walk(dir).filter((f) => !/\.(br|gz)$/.test(f) && f !== "sw.js").sort();
    assert.deepEqual(worker(dir).files, ["./", ...expected]);
    for (const made of ["manifest.webmanifest", "icon-192.png", "icon-512.png", "favicon.ico", "register-sw.js"]) {
      assert.ok(expected.includes(made), made);
    }
  });

  it("changes its version when a file changes, and only then", () => {
    const before = worker(dir).version;
    make(dir);
    assert.equal(worker(dir).version, before);
    writeFileSync(join(dir, "content", "library.json"), JSON.stringify({ a: "c".repeat(400) }));
    make(dir);
    assert.notEqual(worker(dir).version, before);
  });

  it("writes compressed copies that are the files, where compressing pays", () => {
    assert.equal(brotliDecompressSync(readFileSync(join(dir, "game.js.br"))).toString(), script);
    assert.equal(gunzipSync(readFileSync(join(dir, "game.js.gz"))).toString(), script);
    assert.ok(existsSync(join(dir, "sw.js.br")), "the worker itself");
    assert.ok(!existsSync(join(dir, "content", "sounds", "Click.ogg.br")), "no copy of a sound that does not shrink");
    assert.ok(!existsSync(join(dir, "gone.js.br")), "a copy whose file is gone");
  });

  it("describes an app that fills the screen in landscape, with its icons", () => {
    const manifest = JSON.parse(readFileSync(join(dir, "manifest.webmanifest"), "utf8"));
    assert.equal(manifest.name, "Baby Fashion Party");
    assert.equal(manifest.display, "fullscreen");
    assert.equal(manifest.orientation, "landscape");
    for (const size of [192, 512]) {
      const icons = manifest.icons.filter((i) => i.sizes === `${size}x${size}`);
      assert.deepEqual(icons.map((i) => i.purpose).sort(), ["any", "maskable"]);
      const png = decodePng(readFileSync(join(dir, icons[0].src)));
      assert.deepEqual([png.width, png.height], [size, size]);
      // Drawn from the art: not one flat colour.
      assert.ok(new Set(Array.from({ length: 64 }, (_, k) => png.data.readUInt32BE(4 * Math.floor((k * png.data.length) / 256)))).size > 8);
    }
  });

  it("refuses a page that does not link the manifest, the icon and the worker", () => {
    const bare = workDir("offline-bare");
    writeFileSync(join(bare, "index.html"), "<!doctype html><title>game</title>");
    const r = spawnSync("python3", [MAKE, bare, "--content", join(ROOT, "content")], { encoding: "utf8" });
    assert.notEqual(r.status, 0);
    assert.match(r.stderr, /index\.html lacks .*manifest.*register-sw\.js.*favicon/);
  });

  it("makes a favicon of 16, 32 and 48 pixels", () => {
    const ico = readFileSync(join(dir, "favicon.ico"));
    assert.deepEqual([ico.readUInt16LE(0), ico.readUInt16LE(2)], [0, 1]);
    const sizes = Array.from({ length: ico.readUInt16LE(4) }, (_, i) => ico[6 + 16 * i]);
    assert.deepEqual(sizes, [16, 32, 48]);
    const offset = ico.readUInt32LE(6 + 12);
    const png = decodePng(ico.subarray(offset, offset + ico.readUInt32LE(6 + 8)));
    assert.equal(png.width, 16);
  });
});
