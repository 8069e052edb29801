// Keeps the whole game in one versioned cache, so a second visit plays without a network.
// make_offline.py fills in the version, the file list of this build and each file's digest.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const DIGESTS = @DIGESTS@;
const CACHE = `dressup-${VERSION}`;
// What the page fetched on its first visit, kept for this install (boot.js).
const STAGED = "dressup-page-files";

async function digestOf(response) {
  const bytes = await crypto.subtle.digest("SHA-256", await response.arrayBuffer());
  return Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, "0")).join("");
}

// The page's copy when it is this build's file, else the network (the files the page has just
// loaded come back as revalidations: the server says no-cache).
async function keep(cache, staged, url) {
  const copy = DIGESTS[url] ? await staged.match(url) : undefined;
  if (copy && (await digestOf(copy.clone())) === DIGESTS[url]) return cache.put(url, copy);
  const answer = await fetch(url);
  if (!answer.ok) throw new Error(`${url}: HTTP ${answer.status}`);
  return cache.put(url, answer);
}

self.addEventListener("install", (event) => {
  // Every file or none: a half-filled cache would fail offline later, so install fails instead.
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const staged = await caches.open(STAGED);
    try {
      // The folder's address and index.html are one file: fetched once, kept under both.
      await keep(cache, staged, "./");
      if (FILES.includes("index.html")) await cache.put("index.html", await cache.match("./"));
      await Promise.all(FILES.filter((url) => url !== "./" && url !== "index.html").map((url) => keep(cache, staged, url)));
    } catch (e) {
      await caches.delete(CACHE);
      throw e;
    } finally {
      await caches.delete(STAGED);
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("dressup-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

function isOwnGet(request) {
  return request.method === "GET" && new URL(request.url).origin === self.location.origin;
}

self.addEventListener("fetch", (event) => {
  // Click logs, analytics and other origins go straight to the network.
  if (!isOwnGet(event.request)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's query carries settings for one run; the cached page is the same file.
    const hit = await cache.match(event.request, { ignoreSearch: event.request.mode === "navigate" });
    return hit || fetch(event.request);
  })());
});
