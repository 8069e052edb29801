// A server of the build that fails one file on purpose, the way real servers and lines fail, until
// it is mended: an error answer (404, 500), an HTML error page in the file's place, the file cut
// short (the connection closed halfway, no length said), or no answer at all.
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join } from "node:path";

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json",
  ".svg": "image/svg+xml", ".ogg": "audio/ogg", ".ttf": "font/ttf", ".png": "image/png", ".ico": "image/x-icon",
  ".webmanifest": "application/manifest+json",
};

export const FAULTS = {
  404: (res) => res.writeHead(404, { "Content-Type": "text/plain" }).end("not found"),
  500: (res) => res.writeHead(500, { "Content-Type": "text/plain" }).end("internal error"),
  html: (res) => res.writeHead(200, { "Content-Type": "text/html" }).end("<!doctype html><title>Oops</title><h1>Something went wrong</h1>"),
  truncated: (res, data) => {
    res.writeHead(200, { "Content-Type": "application/octet-stream", "Connection": "close" });
    res.end(data.subarray(0, Math.floor(data.length / 2)));
  },
  hang: () => {},
};

export async function serveWithFault(dir) {
  const state = { file: null, fault: null, tries: 0 };
  const hanging = new Set();
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const rel = path === "/" ? "index.html" : path.slice(1);
    let data;
    try {
      data = readFileSync(join(dir, rel));
    } catch {
      res.writeHead(404).end();
      return;
    }
    if (rel === state.file) {
      state.tries++;
      if (state.fault === "hang") hanging.add(res);
      return FAULTS[state.fault](res, data);
    }
    res.writeHead(200, { "Content-Type": TYPES[extname(rel)] || "application/octet-stream", "Cache-Control": "no-store" });
    res.end(data);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    fail(file, fault) { Object.assign(state, { file, fault, tries: 0 }); },
    tries: () => state.tries,
    mend() {
      state.file = null;
      hanging.forEach((res) => res.destroy());
      hanging.clear();
    },
    stop() {
      this.mend();
      server.closeAllConnections();
      return new Promise((r) => server.close(r));
    },
  };
}
