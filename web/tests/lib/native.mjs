// The desktop program plays the route headless: its shots, display trees and saved picture are
// what the browser is held to.
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { nativeScript } from "./route.mjs";

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..");
export const SEED = 7;

export function nativeBinary() {
  return process.env.DRESSUP_BINARY || join(ROOT, "build", "dressup");
}

export function playNative(route, dir) {
  rmSync(join(dir, "saved"), { recursive: true, force: true });
  mkdirSync(join(dir, "saved"), { recursive: true });
  const script = join(dir, "route.script");
  writeFileSync(script, nativeScript(route, dir));
  execFileSync(nativeBinary(), [
    "--content", join(ROOT, "content"), "--headless", "--seed", String(SEED), "--script", script,
    "--save-dir", join(dir, "saved"), "--url-log", join(dir, "urls.log"),
  ], { cwd: dir, env: { ...process.env, XDG_CONFIG_HOME: join(dir, "config") }, stdio: ["ignore", "pipe", "pipe"] });
  const saved = readdirSync(join(dir, "saved")).filter((f) => f.endsWith(".jpg"));
  const saves = route.filter((s) => s.save).length;
  if (saved.length !== saves) throw new Error(`the desktop route saved ${saved.length} pictures, not ${saves}`);
  return saves ? { dir, savedName: saved[0], savedPath: join(dir, "saved", saved[0]) } : { dir };
}

export function readTree(path) {
  return JSON.parse(readFileSync(path, "utf8"));
}

// The front-most visible node of that name, as the headless player finds it for `click NAME`.
export function findVisible(node, name) {
  if (!node.visible) return null;
  const kids = node.children || [];
  for (let i = kids.length - 1; i >= 0; i--) {
    const found = findVisible(kids[i], name);
    if (found) return found;
  }
  return node.name === name ? node : null;
}

export function centreOf(tree, name) {
  const node = findVisible(tree, name);
  if (!node) return null;
  const [x, y, w, h] = node.bounds;
  return { x: x + w / 2, y: y + h / 2 };
}
