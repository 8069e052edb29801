// Keeps the whole game in one versioned cache, so a second visit plays without a network.
// make_offline.py fills in the version and the file list of this build.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = `dressup-${VERSION}`;

self.addEventListener("install", (event) => {
  // Every file or none: a half-filled cache would fail offline later, so install fails instead.
  // The files the page has just loaded come back as revalidations (the server says no-cache).
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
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
