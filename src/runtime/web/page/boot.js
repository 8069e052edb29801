// The page's first script, inlined into index.html by web/boot/make_page.py with this build's
// file sizes (BUILD below), so it runs with the first paint and can never fail to arrive. It shows
// the game's own loading look (#loading, drawn from the preloader's art) with one bar that counts
// every byte of the visit, fetches each file the game starts with exactly once (its scripts,
// dressup.js, dressup.data, dressup.wasm, arriving.json, the fonts), each with three tries and a
// stall limit, and ends any failure in one sentence with a button that tries again. page.js takes
// the files over from window.dressupBoot.
(function () {
  'use strict';
  var BUILD = {"files": {}, "content": 0, "fill": null};  // replaced by make_page.py
  var TRIES = 3;
  // A step of a fetch (the answer, the next bytes) that brings nothing for this long fails. A test
  // may shorten it (window.dressupStallMs, set before the page runs).
  var STALL_MS = window.dressupStallMs > 0 ? window.dressupStallMs : 15000;
  var look = document.getElementById('loading');
  var fill = document.getElementById('loading-fill');
  var bytes = { loaded: 0, total: BUILD.content };
  Object.keys(BUILD.files).forEach(function (name) { bytes.total += BUILD.files[name]; });
  // What tests read of the page (page.js adds the rest once it runs).
  var state = window.dressup = { ready: false, frames: 0, drawn: 0, error: null, content: bytes, locate: function () { return null; } };

  // The page around the stage takes the stage's colour a visit before kept (page.js keeps it).
  var BACKGROUND_KEY = 'dressup.pageBackground';
  function showBackground(css) {
    document.documentElement.style.background = css;
    document.body.style.background = css;
    var theme = document.querySelector('meta[name="theme-color"]');
    if (theme) theme.setAttribute('content', css);
  }
  try {
    var remembered = localStorage.getItem(BACKGROUND_KEY);
    showBackground(/^#[0-9a-f]{6}$/.test(remembered || '') ? remembered : look.getAttribute('data-background'));
  } catch (ignored) {
    showBackground(look.getAttribute('data-background'));
  }

  // ---- the bar: the fraction of every byte of the visit that is there
  var listeners = [];
  function shownFraction() { return bytes.total ? Math.min(1, bytes.loaded / bytes.total) : 0; }
  function progress() {
    if (fill && BUILD.fill) fill.setAttribute('width', BUILD.fill.width * shownFraction());
    listeners.forEach(function (l) { l(bytes); });
  }
  function count(n) { bytes.loaded += n; progress(); }

  // ---- a failure: one sentence, and a button that tries again
  var failed = false;
  function fail(sentence, reason) {
    if (reason) console.warn(reason);
    if (failed) return;
    failed = true;
    state.error = sentence;
    var overlay = document.getElementById('fatal');
    overlay.querySelector('.sentence').textContent = sentence;
    overlay.querySelector('.again').hidden = false;
    showOverLook(overlay);
  }
  // The failure's overlay over the game's loading look (its bar hidden) where the game has one.
  function showOverLook(overlay) {
    look.classList.remove('handed');
    look.classList.add('failed');
    look.style.display = '';
    overlay.classList.toggle('on-look', look.childElementCount > 0);
    overlay.classList.add('shown');
  }
  var CANNOT_LOAD = 'The game could not be loaded: please check the internet connection and press Try again.';
  document.querySelector('#fatal .again').addEventListener('click', function () { location.reload(); });

  // ---- fetching: a step that takes longer than STALL_MS fails
  function inTime(step, onStall) {
    return new Promise(function (resolve, reject) {
      var timer = setTimeout(function () {
        if (onStall) onStall();
        reject(new Error('no data for ' + STALL_MS / 1000 + ' s'));
      }, STALL_MS);
      step.then(function (v) { clearTimeout(timer); resolve(v); }, function (e) { clearTimeout(timer); reject(e); });
    });
  }
  // One try at a file of `size` bytes: every chunk reported to onBytes as it comes. An error
  // answer, an HTML page where the file should be, or a file of another size fails.
  function fetchOnce(url, size, onBytes) {
    var type = '';
    // A try that stalls is called off, so the next one is a request of its own (a browser may
    // otherwise hold it behind the stalled one).
    var control = typeof AbortController === 'function' ? new AbortController() : null;
    function callOff() { if (control) control.abort(); }
    return inTime(fetch(url, control ? { signal: control.signal } : {}), callOff).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      type = r.headers.get('Content-Type') || '';
      if (!/\.html?$/.test(url) && /text\/html/i.test(type)) throw new Error('an HTML page came instead');
      if (!r.body || !r.body.getReader) return inTime(r.arrayBuffer(), callOff).then(function (b) { onBytes(b.byteLength); return [new Uint8Array(b)]; });
      var reader = r.body.getReader(), chunks = [];
      function pump() {
        return inTime(reader.read(), function () { reader.cancel().catch(function () {}); callOff(); }).then(function (step) {
          if (step.done) return chunks;
          chunks.push(step.value);
          onBytes(step.value.length);
          return pump();
        });
      }
      return pump();
    }).then(function (chunks) {
      var length = 0;
      chunks.forEach(function (c) { length += c.length; });
      if (size >= 0 && length !== size) throw new Error('it came with ' + length + ' of its ' + size + ' bytes');
      var whole = chunks.length === 1 ? chunks[0] : new Uint8Array(length), at = 0;
      if (chunks.length !== 1) chunks.forEach(function (c) { whole.set(c, at); at += c.length; });
      stage(url, whole, type);
      return whole;
    });
  }
  // Each file the page fetched is kept for the service worker, which installs once the visit has
  // every byte (register-sw.js): it takes the page's copy of each file whose digest is this build's
  // instead of downloading it a second time (a browser whose worker shares no HTTP cache with the
  // page, WebKit's, would).
  var STAGED_CACHE = 'dressup-page-files';
  var staging = [];
  function stage(url, data, type) {
    // A page the worker already answers has nothing to hand it.
    if (!window.isSecureContext || !window.caches || (navigator.serviceWorker && navigator.serviceWorker.controller)) return;
    staging.push(caches.open(STAGED_CACHE).then(function (cache) {
      return cache.put(url, new Response(data, { headers: { 'Content-Type': type || 'application/octet-stream' } }));
    }).catch(function () {}));
  }
  // A file tried up to TRIES times, its bytes on the bar as they come (all but the last, which
  // counts once the file is whole: a full bar means everything is there). Rejects with the last reason.
  function fetchCounted(url, size, counter) {
    counter = counter || { add: count };
    function attempt(n) {
      var counted = 0;
      return fetchOnce(url, size, function (k) {
        k = Math.min(k, size - 1 - counted);
        if (k > 0) { counted += k; counter.add(k); }
      }).then(function (data) {
        return data;
      }, function (e) {
        counter.add(-counted);
        var reason = String((e && e.message) || e);
        if (n >= TRIES) throw new Error(reason + ' (tried ' + TRIES + ' times)');
        return new Promise(function (next) { setTimeout(next, 500 * n); }).then(function () { return attempt(n + 1); });
      }).then(function (data) {
        counter.add(data.length - counted);
        return data;
      });
    }
    return attempt(1);
  }

  // ---- the files the game starts with, all at once; a failure of any ends the visit
  var files = {}, compiled = null;
  function bootFile(name) {
    var got = fetchCounted(name, BUILD.files[name]);
    got.catch(function (e) { fail(CANNOT_LOAD, 'the game could not fetch ' + name + ': ' + e.message); });
    return got;
  }

  // The program uses WebAssembly's own exceptions. A browser without them would fail deep in its
  // start: it is told so in a sentence instead, and nothing is fetched.
  var EXCEPTIONS_PROBE = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
    10, 8, 1, 6, 0, 6, 64, 25, 11, 11]);  // one function: try ... catch_all ... end
  function browserCanRunTheGame() {
    try {
      return typeof WebAssembly === 'object' && typeof fetch === 'function' && WebAssembly.validate(EXCEPTIONS_PROBE);
    } catch (e) {
      return false;
    }
  }

  var boot = window.dressupBoot = {
    bytes: bytes,
    fill: BUILD.fill,
    stallMs: STALL_MS,
    // The promise of a file's bytes (one of BUILD.files).
    file: function (name) { return files[name]; },
    // The promise of the program's compiled module.
    compiled: function () { return compiled; },
    fetchOnce: fetchOnce,
    fetchCounted: fetchCounted,
    count: count,
    shownFraction: shownFraction,
    onProgress: function (l) { listeners.push(l); },
    // Settles once every fetched file is kept for the service worker.
    staged: function () { return Promise.all(staging); },
    fail: fail,
    failed: function () { return failed; },
    showOverLook: showOverLook,
    CANNOT_LOAD: CANNOT_LOAD,
  };
  if (!browserCanRunTheGame()) {
    fail('This browser is too old for the game. Please update it, or play in another browser.');
    document.querySelector('#fatal .again').hidden = true;
    return;
  }
  Object.keys(BUILD.files).forEach(function (name) { files[name] = bootFile(name); });
  progress();
  // The program compiles (off the page's thread) as soon as it is whole, while the page's scripts
  // still arrive and run; page.js reports a failure.
  compiled = files['dressup.wasm'].then(function (bytes) { return WebAssembly.compile(bytes); });
  compiled.catch(function () {});
  // The page's scripts run in this order as soon as each is here (page.js finds the compositor
  // and the picture encoder ready); page.js takes the other files over.
  ['compositor.js', 'picture-encoder.js', 'page.js'].reduce(function (before, name) {
    return Promise.all([before, files[name]]).then(function (got) { boot.run(got[1], name); });
  }, Promise.resolve());
  boot.run = function (data, name) {
    var script = document.createElement('script');
    script.textContent = new TextDecoder().decode(data) + '\n//# sourceURL=' + name;
    document.body.appendChild(script);
  };
})();
