// Installs the service worker that keeps the game for offline play. Pages opened from a file or
// in a browser without service workers play online only.
if ("serviceWorker" in navigator && window.isSecureContext) {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js").catch((e) => console.info(`offline play is not available: ${e.message}`));
  });
}
