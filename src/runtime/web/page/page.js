// The page around the game: the canvas letterboxed at the device's pixel ratio, pointer and
// key input, sound, the content's download progress, and what the browser backend asks of
// the page (js/library_dressup.js reaches it as window.dressupPage). Tests wait on
// window.dressup: { ready, frames, drawn, error, audio ('waiting' for a gesture, 'starting',
// 'playing', 'suspended' while hidden, 'unavailable'), audioFrames (mixed frames sent to play),
// audioStarved (blocks of 128 frames the audio thread played silent, short of mixed frames),
// saved, background (the page's colour around the canvas, '#rrggbb'), content ({ loaded, total }:
// bytes of the content arrived, as the game's preloader sees them), gpu (compositor.js's report) } and may use
// dressup.locate(name) -> {x, y} (page coordinates of a visible node's centre, or null).
// Served from this machine, index.html?seed=7 plays a repeatable run, as the desktop's --seed 7.
(function () {
  'use strict';
  var canvas = document.getElementById('game');
  var loading = document.getElementById('loading');
  var state = window.dressup = { ready: false, frames: 0, drawn: 0, error: null, audio: 'waiting', audioFrames: 0, audioStarved: 0, saved: [], background: null };
  var stage = { width: 0, height: 0 };
  var page = window.dressupPage = {
    canvas: canvas,
    ctx: null,  // the 2D context, made on the first put: with the GPU the game's canvas stays clear
    contentBytes: { loaded: 0, total: 0 },
  };
  state.content = page.contentBytes;
  // The GPU compositor (compositor.js) draws on a canvas over the game's, which keeps the input,
  // from the first frame shown on; ?gpu=off keeps to the 2D canvas.
  var compositor = window.dressupCompositor;
  if (compositor) {
    compositor.prepare(canvas, !/[?&]gpu=off(&|$)/.test(location.search));
    state.gpu = compositor.stats;
  }

  // ---- canvas size: the stage fitted into the window, letterboxed; the frame is drawn at the
  // device's pixel ratio and the canvas's own pixels follow the frame's size.
  var pixelScale = 1;
  function layout() {
    if (!stage.width) return;
    var fit = Math.min(window.innerWidth / stage.width, window.innerHeight / stage.height);
    var cssWidth = stage.width * fit, cssHeight = stage.height * fit;
    [canvas, compositor && compositor.canvas()].forEach(function (c) {
      if (!c) return;
      c.style.width = cssWidth + 'px';
      c.style.height = cssHeight + 'px';
      c.style.left = (window.innerWidth - cssWidth) / 2 + 'px';
      c.style.top = (window.innerHeight - cssHeight) / 2 + 'px';
    });
    var scale = fit * (window.devicePixelRatio || 1);
    if (scale !== pixelScale) {
      pixelScale = scale;
      if (state.ready) Module._dressup_on_resize();
    }
  }
  page.pixelScale = function (width, height) {
    if (width !== stage.width || height !== stage.height) {
      stage.width = width;
      stage.height = height;
      layout();
    }
    return pixelScale;
  };
  // Changed regions of the frame, straight RGBA.
  page.put = function (rgba, x, y, width, height, frameWidth, frameHeight) {
    if (canvas.width !== frameWidth || canvas.height !== frameHeight) {
      canvas.width = frameWidth;
      canvas.height = frameHeight;
    }
    if (!page.ctx) page.ctx = canvas.getContext('2d', { alpha: false });
    page.ctx.putImageData(new ImageData(rgba, width, height), x, y);
  };
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  if (window.matchMedia) {
    // A move to a screen of another pixel ratio (or a browser zoom) changes the ratio alone.
    var watchRatio = function () {
      window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
        .addEventListener('change', function () { layout(); watchRatio(); }, { once: true });
    };
    watchRatio();
  }

  // ---- the page around the canvas: the stage's colour, so the letterbox bars of a portrait
  // tablet or a phone belong to the game. It is kept for the next visit, whose loading screen
  // then starts in it too (before the program can say so).
  var BACKGROUND_KEY = 'dressup.pageBackground';
  function showBackground(css) {
    document.documentElement.style.background = css;
    document.body.style.background = css;
    var theme = document.querySelector('meta[name="theme-color"]');
    if (theme) theme.setAttribute('content', css);
    // Light stage colours want dark loading text and bar track; dark ones light.
    var rgb = parseInt(css.slice(1), 16), r = rgb >> 16, g = (rgb >> 8) & 255, b = rgb & 255;
    loading.classList.toggle('on-light', 0.299 * r + 0.587 * g + 0.114 * b > 150);
  }
  page.setBackground = function (rgb) {
    var css = '#' + (0x1000000 + (rgb & 0xFFFFFF)).toString(16).slice(1);
    state.background = css;
    showBackground(css);
    try { localStorage.setItem(BACKGROUND_KEY, css); } catch (ignored) {}
  };
  try {
    var remembered = localStorage.getItem(BACKGROUND_KEY);
    if (/^#[0-9a-f]{6}$/.test(remembered || '')) showBackground(remembered);
  } catch (ignored) {}

  // ---- pointer: mouse, pen and one finger; a second finger is ignored
  var active = null;
  function toStage(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * stage.width / r.width, (e.clientY - r.top) * stage.height / r.height];
  }
  function send(what, e) {
    if (!state.ready) return;
    var p = toStage(e);
    Module._dressup_on_pointer(what, p[0], p[1]);
  }
  // Once the player has pressed anything, leaving the page (the back button, a swipe back)
  // asks first: the one-page game would start again from its preloader and the look be lost.
  var leaveGuarded = false;
  function guardLeaving() {
    if (leaveGuarded || !state.ready) return;
    leaveGuarded = true;
    window.addEventListener('beforeunload', function (e) {
      e.preventDefault();
      e.returnValue = '';
    });
  }
  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    guardLeaving();
    startAudio();
    canvas.focus();
    if (active !== null && e.pointerId !== active) return;
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    active = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (ignored) {}
    send(1, e);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (active === null ? e.pointerType === 'mouse' || e.pointerType === 'pen' : e.pointerId === active) send(0, e);
  });
  function release(e) {
    if (e.pointerId !== active) return;
    active = null;
    send(2, e);
    // A finger that lifts leaves nothing under it to hover over.
    if (e.pointerType === 'touch' && state.ready) Module._dressup_on_pointer(3, 0, 0);
  }
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('pointerleave', function (e) {
    if (active === null && e.pointerType !== 'touch' && state.ready) Module._dressup_on_pointer(3, 0, 0);
  });
  ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  // ---- where a named node is on the page, for tests and tools
  state.locate = function (name) {
    if (!state.ready) return null;
    var where = Module._malloc(16), size = Module.lengthBytesUTF8(name) + 1, text = Module._malloc(size);
    Module.stringToUTF8(name, text, size);
    var found = Module._dressup_locate(text, where);
    var x = Module.HEAPF64[where >> 3], y = Module.HEAPF64[(where >> 3) + 1];
    Module._free(where);
    Module._free(text);
    if (!found) return null;
    var r = canvas.getBoundingClientRect();
    return { x: r.left + x * r.width / stage.width, y: r.top + y * r.height / stage.height };
  };

  // ---- keys, with the desktop's codes
  var codeBuffer = 0;
  function key(down, e) {
    if (!state.ready || e.ctrlKey || e.metaKey || e.altKey) return;
    if (down) {
      guardLeaving();
      startAudio();
    }
    if (!codeBuffer) codeBuffer = Module._malloc(32);
    Module.stringToUTF8(e.code || '', codeBuffer, 32);
    if (Module._dressup_on_key(down ? 1 : 0, codeBuffer, e.shiftKey ? 1 : 0, e.getModifierState('CapsLock') ? 1 : 0))
      e.preventDefault();
  }
  window.addEventListener('keydown', function (e) { key(true, e); });
  window.addEventListener('keyup', function (e) { key(false, e); });

  // ---- cursor
  page.setCursor = function (hand, visible) { canvas.style.cursor = !visible ? 'none' : hand ? 'pointer' : 'default'; };

  // ---- sound: from the first tap or key (browsers allow none before), the mixer's frames go to
  // an AudioWorklet (audio-worklet.js) on the audio thread, which asks for them ahead of need.
  var AUDIO_AHEAD_FRAMES = 4096, AUDIO_LEAST_FRAMES = 1024;
  var audio = { rate: 0, channels: 0, tried: false, context: null };
  page.startAudio = function (rate, channels) { audio.rate = rate; audio.channels = channels; };
  function noSound(why) {
    state.audio = 'unavailable';
    console.warn('the game plays without sound: ' + why);
  }
  function startAudio() {
    if (audio.tried || !audio.rate) return;
    audio.tried = true;
    var Context = window.AudioContext || window.webkitAudioContext;
    // No worklet: an old browser, or a page not served securely (https or this machine).
    if (!Context || typeof AudioWorkletNode !== 'function') { noSound('this browser offers no AudioWorklet here'); return; }
    try { audio.context = new Context({ sampleRate: audio.rate }); } catch (e) { audio.context = new Context(); }
    // Resumed within the gesture itself, which is what lets it play.
    audio.context.resume();
    state.audio = 'starting';
    audio.context.audioWorklet.addModule('audio-worklet.js').then(function () {
      var node = new AudioWorkletNode(audio.context, 'dressup-mixer', {
        numberOfInputs: 0,
        outputChannelCount: [audio.channels],
        processorOptions: { rate: audio.rate, channels: audio.channels, ahead: AUDIO_AHEAD_FRAMES, least: AUDIO_LEAST_FRAMES },
      });
      node.port.onmessage = function (e) {
        state.audioStarved = e.data.starved;
        feedAudio(node.port, e.data.want);
      };
      node.connect(audio.context.destination);
      state.audio = document.hidden ? 'suspended' : 'playing';
    }).catch(function (e) { noSound((e && e.message) || e); });
  }
  // The frames the worklet asked for, in a buffer of their own that moves to the audio thread.
  function feedAudio(port, frames) {
    var ptr = Module._dressup_on_audio(frames), count = frames * audio.channels;
    var samples = ptr ? Module.HEAPF32.slice(ptr >> 2, (ptr >> 2) + count) : new Float32Array(count);
    state.audioFrames += frames;
    port.postMessage(samples, [samples.buffer]);
  }
  // A hidden tab gets no repaints, so the game waits; its sound waits with it.
  document.addEventListener('visibilitychange', function () {
    if (!audio.context) return;
    if (document.hidden) audio.context.suspend();
    else audio.context.resume();
    if (state.audio === 'playing' || state.audio === 'suspended') state.audio = document.hidden ? 'suspended' : 'playing';
  });

  // ---- frames
  page.frameDone = function (frames, drew) {
    state.frames = frames;
    if (!drew) return;
    if (!state.drawn) setTimeout(firstFrameShown, 0);
    if (!state.drawn && compositor) setTimeout(compositor.begin, 0);
    state.drawn++;
  };

  // ---- links and form posts
  page.openUrl = function (url) {
    var opened = window.open(url, '_blank');
    if (!opened) return false;
    try { opened.opener = null; } catch (ignored) {}
    return true;
  };
  page.postForm = function (request, url, body) {
    function report(ok, text) { Module.ccall('dressup_on_http', null, ['number', 'number', 'string'], [request, ok ? 1 : 0, text]); }
    fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: body })
      .then(function (r) {
        return r.text().then(function (t) { report(r.ok, r.ok ? t : 'HTTP ' + r.status); });
      })
      .catch(function (e) { report(false, String((e && e.message) || e)); });
  };

  // ---- saving: a download, or the picture full size to keep or share
  var pictureOverlay = document.getElementById('picture');
  pictureOverlay.querySelector('.close').addEventListener('click', function () { pictureOverlay.classList.remove('shown'); });
  page.save = function (bytes, name, mime) {
    var blob = new Blob([bytes], { type: mime });
    var url = URL.createObjectURL(blob);
    state.saved.push(name);
    if ('download' in HTMLAnchorElement.prototype && !/iP(ad|hone|od)/.test(navigator.userAgent)) {
      var a = document.createElement('a');
      a.href = url;
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      return true;
    }
    pictureOverlay.querySelector('img').src = url;
    var share = pictureOverlay.querySelector('.share');
    var file = typeof File === 'function' ? new File([blob], name, { type: mime }) : null;
    share.hidden = !(file && navigator.canShare && navigator.canShare({ files: [file] }));
    share.onclick = function () { navigator.share({ files: [file], title: name }).catch(function () {}); };
    pictureOverlay.classList.add('shown');
    return true;
  };

  // ---- printing: the picture alone on the page, through the print dialog
  page.print = function (rgb, width, height) {
    var c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    var ctx = c.getContext('2d');
    var image = ctx.createImageData(width, height);
    for (var i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
      image.data[j] = rgb[i]; image.data[j + 1] = rgb[i + 1]; image.data[j + 2] = rgb[i + 2]; image.data[j + 3] = 255;
    }
    ctx.putImageData(image, 0, 0);
    var img = document.querySelector('#print-page img');
    img.onload = function () { setTimeout(function () { window.print(); }, 0); };
    img.src = c.toDataURL('image/png');
    return true;
  };

  // ---- a phone held upright is asked to turn (index.html's #turn); a grown-up may play upright
  document.querySelector('#turn .anyway').addEventListener('click', function () {
    document.documentElement.classList.add('upright-anyway');
  });

  // ---- a fatal error: its sentence stays on the page
  page.showFatal = function (text) {
    state.error = text;
    var overlay = document.getElementById('fatal');
    overlay.querySelector('pre').textContent = text;
    overlay.classList.add('shown');
  };

  // ---- loading: the content's real progress, and the font before the first frame.
  // dressup.data (the library, its settings and the preloader's art) must be there before the
  // program starts; the files listed in arriving.json (the rest of the art, the sounds) are
  // fetched meanwhile and handed to the running program as they arrive, so the game's own
  // preloader shows their download and lets the player on once they are there.
  var packed = { loaded: 0, total: 0 };
  var arriving = { files: [], loaded: 0, total: 0, asked: false };
  // A fetch that brings no byte for this long is given up and tried again: a stalled line must
  // end in a try that fails, never in a bar that waits for ever. A test may shorten it
  // (window.dressupStallMs, set before the page runs).
  var STALL_MS = window.dressupStallMs > 0 ? window.dressupStallMs : 15000;
  function progress() {
    page.contentBytes.loaded = packed.loaded + arriving.loaded;
    page.contentBytes.total = packed.total + arriving.total;
    var total = page.contentBytes.total;
    loading.querySelector('.fill').style.width = total ? (100 * page.contentBytes.loaded / total) + '%' : '0';
    if (arriving.asked) Module._dressup_on_content_bytes(page.contentBytes.loaded, total);
  }
  // The program asks once, as it starts, which files are still on their way: all of them, even
  // those already fetched. Each is handed over only after the first frame is on the screen, so
  // binding or decoding them (the music's alone takes tens of milliseconds) never delays that
  // frame. Those that failed before are among them: the program hears of them once it has started.
  page.arrivingFiles = function () {
    arriving.asked = true;
    var failed = arriving.files.filter(function (f) { return f.failed; });
    if (failed.length) setTimeout(function () { failed.forEach(tellMissing); }, 0);
    return arriving.files.map(function (f) { return f.path; });
  };
  var shown = false;
  function firstFrameShown() {
    shown = true;
    arriving.files.forEach(function (f) { if (f.there) handOver(f); });
  }
  function putInFiles(file, bytes) {
    Module.FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf('/')));
    Module.FS.writeFile(file.path, bytes);
    file.there = true;
    if (shown) handOver(file);
  }
  function handOver(file) {
    if (file.handed) return;
    file.handed = true;
    Module.ccall('dressup_on_content_arrived', null, ['string'], [file.path]);
    // Its last byte counts only now that the program has it.
    arriving.loaded += file.bytes - file.counted;
    progress();
  }
  // The program decides what a missing file costs: a sound stays silent, art ends the game.
  function tellMissing(file) {
    Module.ccall('dressup_on_content_missing', null, ['string', 'string'], [file.path, file.failed]);
  }
  function giveUp(file, reason) {
    file.failed = reason + ' (tried 3 times)';
    if (arriving.asked) tellMissing(file);
  }
  // A step of a fetch (the answer, the next bytes) that takes longer than STALL_MS fails.
  function inTime(step, onStall) {
    return new Promise(function (resolve, reject) {
      var timer = setTimeout(function () {
        if (onStall) onStall();
        reject(new Error('no data for ' + STALL_MS / 1000 + ' s'));
      }, STALL_MS);
      step.then(function (v) { clearTimeout(timer); resolve(v); }, function (e) { clearTimeout(timer); reject(e); });
    });
  }
  // One file, its bytes counted as they come; tried three times. A file that never comes is
  // handed over missing (the program says what it lacks) so the game never waits for ever.
  function fetchArriving(file, attempt) {
    // A file's last byte is counted once the program has it, so a full bar means playable.
    function count(n) {
      n = Math.min(n, file.bytes - 1 - file.counted);
      if (n <= 0) return;
      file.counted += n;
      arriving.loaded += n;
      progress();
    }
    function uncount() { arriving.loaded -= file.counted; file.counted = 0; progress(); }
    return inTime(fetch(file.url)).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      if (!r.body || !r.body.getReader) return inTime(r.arrayBuffer()).then(function (b) { count(b.byteLength); return new Uint8Array(b); });
      var reader = r.body.getReader(), chunks = [], size = 0;
      function pump() {
        return inTime(reader.read(), function () { reader.cancel().catch(function () {}); }).then(function (step) {
          if (step.done) return;
          chunks.push(step.value);
          size += step.value.length;
          count(step.value.length);
          return pump();
        });
      }
      return pump().then(function () {
        var bytes = new Uint8Array(size), at = 0;
        chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
        return bytes;
      });
    }).then(function (bytes) {
      whenFilesReady(function () { putInFiles(file, bytes); });
    }, function (e) {
      uncount();
      var reason = String((e && e.message) || e);
      if (attempt < 3) return new Promise(function (next) { setTimeout(next, 500 * attempt); }).then(function () { return fetchArriving(file, attempt + 1); });
      console.warn('the game could not fetch ' + file.url + ': ' + reason);
      whenFilesReady(function () {
        giveUp(file, reason);
        arriving.loaded += file.bytes;
        progress();
      });
    });
  }
  // The program's file system exists from its preRun on.
  var filesReady = false, filesWaiting = [];
  function whenFilesReady(then) { if (filesReady) then(); else filesWaiting.push(then); }
  // The list comes at once; the files only once the program and its pack are there (preRun): on
  // a slow line they would otherwise share it with the program, and the first picture, the
  // game's preloader, would wait for them too.
  function listArriving() {
    return fetch('arriving.json').then(function (r) { return r.ok ? r.json() : { files: [] }; })
      .catch(function () { return { files: [] }; })
      .then(function (list) {
        arriving.files = list.files || [];
        // Received bytes are counted as they come; the rest of a file once the program has it.
        arriving.files.forEach(function (f) { arriving.total += f.bytes; f.counted = 0; });
        progress();
      });
  }
  var arrivingListed = listArriving();
  var fonts = [['Comfortaa-Regular.ttf', 'normal'], ['Comfortaa-Bold.ttf', 'bold']].map(function (f) {
    var face = new FontFace('Comfortaa', 'url(' + f[0] + ')', { weight: f[1] });
    document.fonts.add(face);
    return face.load();
  });

  // Served from this machine (a developer's or a test's server), the address may set the program's
  // arguments: ?seed=N and ?set=KEY=VALUE (repeatable, like --set). A page on the web ignores them,
  // so nobody's link can send a player's clicks elsewhere.
  function argumentsFromAddress() {
    if (!/^(127\.\d+\.\d+\.\d+|localhost|\[::1\])$/.test(location.hostname)) return [];
    var query = new URLSearchParams(location.search), args = [];
    if (query.has('seed')) args.push('--seed', query.get('seed'));
    query.getAll('set').forEach(function (pair) { args.push('--set', pair); });
    return args;
  }

  // The program is built with WebAssembly's own exceptions. A browser without them would fail
  // deep in its start with a compile error: it is told in a sentence instead, and nothing loads.
  var EXCEPTIONS_PROBE = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
    10, 8, 1, 6, 0, 6, 64, 25, 11, 11]);  // one function: try ... catch_all ... end
  function browserCanRunTheGame() {
    try {
      return typeof WebAssembly === 'object' && WebAssembly.validate(EXCEPTIONS_PROBE);
    } catch (e) {
      return false;
    }
  }

  window.Module = {
    arguments: argumentsFromAddress(),
    canvas: canvas,
    print: function (line) { console.log(line); },
    printErr: function (line) { console.warn(line); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (!m) return;
      packed.loaded = +m[1];
      packed.total = +m[2];
      progress();
    },
    preRun: [function () {
      Module.addRunDependency('fonts');
      Promise.all(fonts).catch(function (e) { console.warn('the font did not load: ' + e); })
        .then(function () { Module.removeRunDependency('fonts'); });
      // The program asks at its start which files are still arriving: the list comes first.
      Module.addRunDependency('arriving');
      arrivingListed.then(function () {
        Module.removeRunDependency('arriving');
        arriving.files.forEach(function (f) { fetchArriving(f, 1); });
      });
      filesReady = true;
      filesWaiting.splice(0).forEach(function (then) { then(); });
    }],
    onRuntimeInitialized: function () {
      if (!packed.total) { packed.loaded = packed.total = 1; progress(); }
      loading.style.display = 'none';
      state.ready = true;
      canvas.focus();
    },
    onAbort: function (what) { page.showFatal('The game stopped: ' + what); },
  };
  if (!browserCanRunTheGame()) {
    loading.style.display = 'none';
    page.showFatal('This browser is too old for the game. Please update it, or play in another browser.');
    // The program's script is already on its way: it is given a module that never arrives.
    Module.instantiateWasm = function () { return {}; };
  }
})();
