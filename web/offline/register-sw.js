// Installs the service worker that keeps the game for offline play. Pages opened from a file or
// in a browser without service workers play online only. It waits until the page has every byte of
// the visit (window.dressupBoot counts them) and has kept each file it fetched for the worker, whose
// install then takes those copies instead of downloading the files a second time beside the page.
if ("serviceWorker" in navigator && window.isSecureContext) {
  const register = () => navigator.serviceWorker.register("sw.js").catch((e) => console.info(`offline play is not available: ${e.message}`));
  const boot = window.dressupBoot;
  if (!boot) {
    window.addEventListener("load", register);
  } else {
    let asked = false;
    const whenAllThere = (bytes) => {
      if (asked || bytes.loaded < bytes.total) return;
      asked = true;
      boot.staged().then(register);
    };
    boot.onProgress(whenAllThere);
    whenAllThere(boot.bytes);
  }
}
