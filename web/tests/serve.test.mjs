// web/serve.py, as a browser sees it: the right types, the precompressed copy the browser
// accepts, revalidation, and plain errors.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, statSync, utimesSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from "node:zlib";
import { after, before, describe, it } from "node:test";
import { serveBuild } from "./lib/servers.mjs";
import { workDir } from "./lib/setup.mjs";

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    request(url, { headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject).end();
  });
}

describe("the build server", () => {
  let dir, server;
  const wasm = Buffer.from("\0asm wasm wasm wasm wasm wasm wasm wasm");

  before(async () => {
    dir = workDir("serve");
    writeFileSync(join(dir, "index.html"), "<!doctype html><title>x</title>");
    writeFileSync(join(dir, "game.wasm"), wasm);
    writeFileSync(join(dir, "game.wasm.br"), brotliCompressSync(wasm));
    writeFileSync(join(dir, "game.wasm.gz"), gzipSync(wasm));
    writeFileSync(join(dir, "game.js"), "console.log(1)");
    writeFileSync(join(dir, "manifest.webmanifest"), "{}");
    mkdirSync(join(dir, "content"));
    writeFileSync(join(dir, "content", "library.json"), "{}");
    server = await serveBuild(dir);
  });
  after(async () => { await server?.stop(); });

  it("listens on 127.0.0.1 and says where", () => {
    assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  });

  const TYPES = [
    ["", "text/html"],
    ["game.wasm", "application/wasm"],
    ["game.js", "text/javascript"],
    ["manifest.webmanifest", "application/manifest+json"],
    ["content/library.json", "application/json"],
  ];
  for (const [path, type] of TYPES) {
    it(`serves /${path} as ${type}`, async () => {
      const r = await get(server.url + path);
      assert.equal(r.status, 200);
      assert.equal(r.headers["content-type"].split(";")[0], type);
      assert.equal(r.headers["cache-control"], "no-cache");
    });
  }

  const CODINGS = [
    ["br, gzip", "br"],
    ["gzip, deflate, br;q=0", "gzip"],
    ["identity", undefined],
    [undefined, undefined],
  ];
  for (const [accept, coding] of CODINGS) {
    it(`answers Accept-Encoding '${accept}' with ${coding || "the file itself"}`, async () => {
      const r = await get(server.url + "game.wasm", accept ? { "accept-encoding": accept } : {});
      assert.equal(r.headers["content-encoding"], coding);
      assert.equal(r.headers["content-type"], "application/wasm");
      assert.equal(Number(r.headers["content-length"]), r.body.length);
      assert.match(r.headers.vary, /Accept-Encoding/i);
      const body = coding === "br" ? brotliDecompressSync(r.body) : coding === "gzip" ? gunzipSync(r.body) : r.body;
      assert.deepEqual(body, wasm);
    });
  }

  // A rebuild can land within the same second as the copy a browser holds: revalidation must
  // still see it, so it goes by entity tag, not by a Last-Modified date of whole seconds.
  const CHANGES = [
    ["a minute later", (t) => t + 60000],
    ["within the same second", (t) => t + 1],
  ];
  for (const [accept, coding] of [["br", "br"], ["identity", undefined]]) {
    for (const [when, later] of CHANGES) {
      it(`revalidates ${coding || "the plain file"} with 304 until it changes ${when}`, async () => {
        const file = join(dir, "game.wasm");
        const first = await get(server.url + "game.wasm", { "accept-encoding": accept });
        const tag = first.headers.etag;
        assert.ok(tag, "an entity tag");
        assert.equal(first.headers["content-encoding"], coding);
        const again = await get(server.url + "game.wasm", { "accept-encoding": accept, "if-none-match": tag });
        assert.equal(again.status, 304);
        assert.equal(again.body.length, 0);
        // Whole milliseconds: a Date drops the fraction, and a time just under a whole one (the last
        // test's, read back through floating point) plus 1 ms would be set to the same time again.
        const mtime = Math.round(statSync(file).mtimeMs);
        utimesSync(file, new Date(later(mtime)), new Date(later(mtime)));
        const changed = await get(server.url + "game.wasm", { "accept-encoding": accept, "if-none-match": tag });
        assert.equal(changed.status, 200);
        assert.notEqual(changed.headers.etag, tag);
      });
    }
  }

  it("answers 404 for what the build lacks", async () => {
    assert.equal((await get(server.url + "missing.js")).status, 404);
  });

  it("refuses to start without a build, and says what to run", () => {
    const r = spawnSync("python3", [fileURLToPath(new URL("../serve.py", import.meta.url)), "0", "--dir", workDir("empty")], { encoding: "utf8" });
    assert.notEqual(r.status, 0);
    assert.match(r.stderr, /no web build in .*run \.\/dev web/);
  });
});
