// A first visit as the server and the page see it: what each file cost on the wire (serve.py's
// access log) and the bytes the page's bar counted on the way, against the sizes the build knows.
import { existsSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";

// The files the page starts with, beside index.html, and those that arrive while the preloader runs.
export const BOOT_FILES = ["compositor.js", "picture-encoder.js", "page.js", "dressup.js", "dressup.data", "dressup.wasm", "arriving.json", "Comfortaa-Regular.ttf", "Comfortaa-Bold.ttf"];

export function visitFiles(dir) {
  const arriving = JSON.parse(readFileSync(join(dir, "arriving.json"), "utf8")).files;
  const files = [...BOOT_FILES.map((f) => ({ url: f, bytes: statSync(join(dir, f)).size })), ...arriving.map((f) => ({ url: f.url, bytes: f.bytes }))];
  return { files, total: files.reduce((n, f) => n + f.bytes, 0) };
}

// Answers with a body per path (a 304 or a cache hit sends none).
export function transfers(log) {
  const sent = new Map();
  if (!existsSync(log)) return sent;
  for (const line of readFileSync(log, "utf8").split("\n").filter(Boolean)) {
    const e = JSON.parse(line);
    if (e.status !== 200) continue;
    const path = e.path.replace(/^\//, "");
    const was = sent.get(path) || { count: 0, bytes: 0 };
    sent.set(path, { count: was.count + 1, bytes: was.bytes + e.bytes });
  }
  return sent;
}

// What is wrong with a first visit's transfers: a file of the visit not sent or sent more than once.
export function transferFaults(dir, log) {
  const sent = transfers(log);
  const faults = [];
  for (const f of visitFiles(dir).files) {
    const t = sent.get(f.url);
    if (!t) faults.push(`${f.url} never came from the server`);
    else if (t.count > 1) faults.push(`${f.url} came ${t.count} times (${t.bytes} bytes)`);
  }
  return faults;
}

// The page's counts (window.dressup.content) until `done` holds in the page, sampled as the page
// runs; what is wrong with them: a count past the total, a total other than the build's, a count
// that went back, or an end short of the total.
export async function watchCounts(page, dir, { timeoutMs = 60000, done = () => window.dressup?.locate?.("play_button") } = {}) {
  const { total } = visitFiles(dir);
  const samples = [];
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await page.evaluate((d) => ({
      content: window.dressup?.content ? { ...window.dressup.content } : null,
      done: Boolean(window.dressup?.ready && (0, eval)(d)()),
    }), `(${done})`);
    if (s.content) samples.push(s.content);
    if (s.done) break;
    if (Date.now() > end) return { samples, faults: [`not done in ${timeoutMs} ms; last counts ${JSON.stringify(samples.at(-1))}`] };
    await new Promise((r) => setTimeout(r, 25));
  }
  const faults = [];
  const over = samples.find((s) => s.loaded > s.total);
  if (over) faults.push(`the bar counted ${over.loaded} of ${over.total} bytes`);
  const wrong = samples.find((s) => s.total !== total);
  if (wrong) faults.push(`the bar's total was ${wrong.total} bytes, the visit is ${total}`);
  if (samples.some((s, i) => i > 0 && s.loaded < samples[i - 1].loaded)) faults.push("the count went back");
  const last = samples.at(-1);
  if (!last || last.loaded !== last.total) faults.push(`done at ${JSON.stringify(last)}`);
  return { samples, faults };
}
