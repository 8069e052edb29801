// The servers a browser test talks to, all on 127.0.0.1: the build (through web/serve.py, as a
// player would serve it, or trickled as a slow line brings it) and a click-log receiver standing
// in for the studio's logging script.
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, extname, join } from "node:path";
import { fileURLToPath } from "node:url";

const WEB = join(dirname(fileURLToPath(import.meta.url)), "..", "..");

export async function serveBuild(dir, extraArgs = []) {
  const child = spawn("python3", [join(WEB, "serve.py"), "0", "--dir", dir, "--quiet", ...extraArgs], { stdio: ["ignore", "pipe", "pipe"] });
  let errors = "";
  child.stderr.on("data", (d) => { errors += d; });
  const url = await new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve(m[1]);
    });
    child.on("exit", (code) => reject(new Error(`serve.py ended (${code}): ${errors.trim()}`)));
  });
  const ended = new Promise((r) => child.once("exit", r));
  return { url, stop: () => { child.kill(); return ended; } };
}

// Records every request; answers each with 200 and open CORS, as a logging script on another
// host must for a page to read its answer.
export async function startLogServer() {
  const received = [];
  const waiters = [];
  const server = createServer((req, res) => {
    let body = "";
    req.on("data", (d) => { body += d; });
    req.on("end", () => {
      res.writeHead(200, {
        "Access-Control-Allow-Origin": "*",
        "Access-Control-Allow-Headers": "*",
        "Access-Control-Allow-Methods": "POST, GET, OPTIONS",
        "Content-Type": "text/plain",
      });
      res.end("ok");
      if (req.method === "OPTIONS") return;
      const entry = { method: req.method, path: req.url, type: req.headers["content-type"] || "", body };
      received.push(entry);
      waiters.splice(0).forEach((w) => w(entry));
    });
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const url = `http://127.0.0.1:${server.address().port}/log`;
  // The first request, whether it came already or comes within ms.
  const first = (ms) => new Promise((resolve, reject) => {
    if (received.length) return resolve(received[0]);
    const timer = setTimeout(() => reject(new Error(`no request reached ${url} in ${ms} ms`)), ms);
    waiters.push((e) => { clearTimeout(timer); resolve(e); });
  });
  return { url, received, first, stop: () => new Promise((r) => server.close(r)) };
}

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json",
  ".svg": "image/svg+xml", ".ogg": "audio/ogg", ".ttf": "font/ttf", ".png": "image/png", ".ico": "image/x-icon",
  ".webmanifest": "application/manifest+json",
};

// The build as a slow line brings it: files whose path matches `slow` come `chunk` bytes every
// `everyMs` (the rest at once), uncompressed, so the page sees their bytes arrive in steps; the
// last chunk of each waits `lastAfterMs`.
export async function serveTrickling(dir, { slow = /^\/content\//, chunk = 4096, everyMs = 60, lastAfterMs = everyMs } = {}) {
  const timers = new Set();
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = join(dir, path.endsWith("/") ? `${path}index.html` : path);
    let data;
    try {
      data = readFileSync(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    if (!slow.test(path)) return res.end(data);
    let at = 0;
    const next = () => {
      timers.delete(timer);
      if (res.destroyed) return;
      res.write(data.subarray(at, at + chunk));
      at += chunk;
      if (at >= data.length) return res.end();
      timer = setTimeout(next, at + chunk >= data.length ? lastAfterMs : everyMs);
      timers.add(timer);
    };
    let timer = setTimeout(next, everyMs);
    timers.add(timer);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, stop: () => { timers.forEach(clearTimeout); server.closeAllConnections(); return new Promise((r) => server.close(r)); } };
}
