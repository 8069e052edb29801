// The page around the game: the canvas letterboxed at the device's pixel ratio, pointer and
// key input, sound, the content's download progress, and what the browser backend asks of
// the page (js/library_dressup.js reaches it as window.dressupPage). Tests wait on
// window.dressup: { ready (the program runs and its canvas is laid out over the stage), frames,
// drawn, error, audio ('waiting' for a gesture, 'starting', 'playing', 'suspended' while hidden,
// 'unavailable'), audioFrames (mixed frames sent to play), audioStarved (blocks of 128 frames the
// audio thread played silent, short of mixed frames), saved, background (the page's colour around
// the canvas, '#rrggbb'), content ({ loaded, total }: bytes of the content arrived, as the game's
// preloader sees them), gpu (compositor.js's report) } and may use
// dressup.locate(name) -> {x, y} (page coordinates of a visible node's centre, or null).
// Served from this machine, index.html?seed=7 plays a repeatable run, as the desktop's --seed 7.
(function () {
  'use strict';
  var canvas = document.getElementById('game');
  var boot = window.dressupBoot;
  var loading = document.getElementById('loading');
  // The boot script made window.dressup already (a test may read it from the first paint on).
  var state = window.dressup = Object.assign(window.dressup || {}, { ready: false, frames: 0, drawn: 0, error: null, audio: 'waiting', audioFrames: 0, audioStarved: 0, saved: [], background: null });
  var stage = { width: 0, height: 0 };

  // ---- the program's exports: the page calls them only through `program` (emscripten's ccall,
  // strings passed as strings, so the page never allocates in the program's memory).
  function exported(name, returns, args) {
    return function () { return Module.ccall(name, returns, args, Array.prototype.slice.call(arguments)); };
  }
  var N = 'number', S = 'string', B = 'boolean';
  var program = {
    onResize: exported('dressup_on_resize', null, []),
    onPointer: exported('dressup_on_pointer', null, [N, N, N]),
    onKey: exported('dressup_on_key', B, [B, S, B, B]),
    onAudio: exported('dressup_on_audio', N, [N]),
    onHttp: exported('dressup_on_http', null, [N, B, S]),
    onContentBytes: exported('dressup_on_content_bytes', null, [N, N]),
    onContentArrived: exported('dressup_on_content_arrived', null, [S]),
    onContentMissing: exported('dressup_on_content_missing', null, [S, S]),
    workAtStake: exported('dressup_work_at_stake', B, []),
    // The stage point of a visible node's centre: where two doubles are, or 0.
    locate: exported('dressup_locate', N, [S]),
    // For live reload (web/watch): the screen on show, and the one a new start goes back to.
    screen: exported('dressup_screen', N, []),
    goToScreen: exported('dressup_go_to_screen', null, [N]),
  };
  // What a pointer did (WebFrameLoop::Pointer).
  var POINTER = { move: 0, down: 1, up: 2, leave: 3 };

  var page = window.dressupPage = {
    program: program,
    canvas: canvas,
    ctx: null,  // the 2D context, made on the first put: with the GPU the game's canvas stays clear
    // Every byte of the visit, counted by the boot script from the sizes the build knows.
    contentBytes: boot.bytes,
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
    // Hidden until it first stands over the stage: a failed start's sentence never shows the
    // browser's default 300 x 150 canvas in a corner.
    canvas.style.visibility = 'visible';
    var scale = fit * (window.devicePixelRatio || 1);
    if (scale !== pixelScale) {
      pixelScale = scale;
      if (state.ready) program.onResize();
    }
  }
  // Asked by the running program before each frame is drawn, so the canvas has its place from the
  // first frame on: only then is the game ready, and a first tap lands where the player sees it.
  page.pixelScale = function (width, height) {
    if (width !== stage.width || height !== stage.height) {
      stage.width = width;
      stage.height = height;
      layout();
    }
    if (!state.ready) {
      state.ready = true;
      canvas.focus();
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
  // tablet or a phone belong to the game. It is kept for the next visit, whose loading look
  // then starts in it too (the boot script reads it before the program can say so).
  var BACKGROUND_KEY = 'dressup.pageBackground';
  function showBackground(css) {
    document.documentElement.style.background = css;
    document.body.style.background = css;
    var theme = document.querySelector('meta[name="theme-color"]');
    if (theme) theme.setAttribute('content', css);
  }
  page.setBackground = function (rgb) {
    var css = '#' + (0x1000000 + (rgb & 0xFFFFFF)).toString(16).slice(1);
    state.background = css;
    showBackground(css);
    try { localStorage.setItem(BACKGROUND_KEY, css); } catch (ignored) {}
  };

  // ---- pointer: mouse, pen and one finger; a second finger is ignored
  var active = null;
  function toStage(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * stage.width / r.width, (e.clientY - r.top) * stage.height / r.height];
  }
  function send(what, e) {
    if (!state.ready) return;
    var p = toStage(e);
    program.onPointer(what, p[0], p[1]);
  }
  // Leaving the page (the back button, a swipe back, a reload) asks first only while the player
  // has made something the one-page game would lose: a name typed, a look dressed (the program
  // knows, dressup_work_at_stake).
  window.addEventListener('beforeunload', function (e) {
    if (!state.ready || !program.workAtStake()) return;
    e.preventDefault();
    e.returnValue = '';
  });
  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    canvas.focus();
    if (active !== null && e.pointerId !== active) return startAudio();
    if (e.pointerType === 'mouse' && e.button !== 0) return startAudio();
    active = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (ignored) {}
    send(POINTER.down, e);
    // After the press reached the game: sound that cannot start never swallows it.
    startAudio();
  });
  canvas.addEventListener('pointermove', function (e) {
    if (active === null ? e.pointerType === 'mouse' || e.pointerType === 'pen' : e.pointerId === active) send(POINTER.move, e);
  });
  function release(e) {
    if (e.pointerId !== active) return;
    active = null;
    send(POINTER.up, e);
    // A finger that lifts leaves nothing under it to hover over.
    if (e.pointerType === 'touch' && state.ready) program.onPointer(POINTER.leave, 0, 0);
  }
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('pointerleave', function (e) {
    if (active === null && e.pointerType !== 'touch' && state.ready) program.onPointer(POINTER.leave, 0, 0);
  });
  ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  // ---- where a named node is on the page, for tests and tools
  state.locate = function (name) {
    if (!state.ready) return null;
    var where = program.locate(name);
    if (!where) return null;
    var x = Module.HEAPF64[where >> 3], y = Module.HEAPF64[(where >> 3) + 1];
    var r = canvas.getBoundingClientRect();
    return { x: r.left + x * r.width / stage.width, y: r.top + y * r.height / stage.height };
  };

  // ---- keys, with the desktop's codes
  function key(down, e) {
    if (!state.ready || e.ctrlKey || e.metaKey || e.altKey) return;
    if (program.onKey(down, e.code || '', e.shiftKey, e.getModifierState('CapsLock'))) e.preventDefault();
    if (down) startAudio();
  }
  window.addEventListener('keydown', function (e) { key(true, e); });
  window.addEventListener('keyup', function (e) { key(false, e); });

  // ---- cursor
  page.setCursor = function (hand, visible) { canvas.style.cursor = !visible ? 'none' : hand ? 'pointer' : 'default'; };

  // ---- sound: from the first tap or key (browsers allow none before), the mixer's frames go to
  // an AudioWorklet (audio-worklet.js) on the audio thread, which asks for them ahead of need.
  // window.dressup.audio says what is true: 'playing' only while the context runs and the worklet
  // takes frames; sound that cannot start says so once on the console ('unavailable') and the game
  // plays silent (it becomes 'playing' should the context start after all).
  var AUDIO_AHEAD_FRAMES = 4096, AUDIO_LEAST_FRAMES = 1024;
  // How long a started context may take to run before the page says it plays silent.
  var AUDIO_START_MS = 3000;
  var audio = { rate: 0, channels: 0, tried: false, context: null, node: null, told: false };
  page.startAudio = function (rate, channels) { audio.rate = rate; audio.channels = channels; };
  function noSound(why) {
    state.audio = 'unavailable';
    if (audio.told) return;
    audio.told = true;
    console.warn('the game plays without sound: ' + why);
  }
  function startAudio() {
    if (audio.tried || !audio.rate) return;
    audio.tried = true;
    try {
      openAudio();
    } catch (e) {
      noSound((e && e.message) || String(e));
    }
  }
  function openAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return noSound('this browser offers no Web Audio');
    try { audio.context = new Context({ sampleRate: audio.rate }); } catch (e) { audio.context = new Context(); }
    // No worklet: an old browser, or a page not served securely (https or this machine).
    if (!audio.context.audioWorklet || typeof AudioWorkletNode !== 'function') {
      audio.context.close();
      audio.context = null;
      return noSound('this browser offers no AudioWorklet here');
    }
    // Resumed within the gesture itself, which is what lets it play.
    audio.context.resume();
    state.audio = 'starting';
    audio.context.onstatechange = tellAudioState;
    audio.context.audioWorklet.addModule('audio-worklet.js').then(function () {
      var node = audio.node = new AudioWorkletNode(audio.context, 'dressup-mixer', {
        numberOfInputs: 0,
        outputChannelCount: [audio.channels],
        processorOptions: { rate: audio.rate, channels: audio.channels, ahead: AUDIO_AHEAD_FRAMES, least: AUDIO_LEAST_FRAMES },
      });
      node.port.onmessage = function (e) {
        state.audioStarved = e.data.starved;
        feedAudio(node.port, e.data.want);
      };
      node.connect(audio.context.destination);
      tellAudioState();
    }).catch(function (e) { noSound((e && e.message) || e); });
    setTimeout(function () {
      if (state.audio === 'starting') noSound('the sound did not start (the audio context is ' + audio.context.state + ')');
    }, AUDIO_START_MS);
  }
  function tellAudioState() {
    if (!audio.node) return;
    if (document.hidden) state.audio = 'suspended';
    else if (audio.context.state === 'running' && state.audioFrames > 0) state.audio = 'playing';
    else state.audio = audio.told ? 'unavailable' : 'starting';
  }
  // The frames the worklet asked for, in a buffer of their own that moves to the audio thread.
  function feedAudio(port, frames) {
    var ptr = program.onAudio(frames), count = frames * audio.channels;
    var samples = ptr ? Module.HEAPF32.slice(ptr >> 2, (ptr >> 2) + count) : new Float32Array(count);
    state.audioFrames += frames;
    port.postMessage(samples, [samples.buffer]);
    if (state.audio !== 'playing') tellAudioState();
  }
  // A hidden tab gets no repaints, so the game waits; its sound waits with it.
  document.addEventListener('visibilitychange', function () {
    if (!audio.context) return;
    if (document.hidden) audio.context.suspend();
    else audio.context.resume();
    tellAudioState();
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
    function report(ok, text) { program.onHttp(request, ok, text); }
    fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: body })
      .then(function (r) {
        return r.text().then(function (t) { report(r.ok, r.ok ? t : 'HTTP ' + r.status); });
      })
      .catch(function (e) { report(false, String((e && e.message) || e)); });
  };

  // ---- saving: a download, or the picture full size to keep or share
  var pictureOverlay = document.getElementById('picture');
  pictureOverlay.querySelector('.close').addEventListener('click', function () { pictureOverlay.classList.remove('shown'); });
  // A touch screen that can share a picture file (an iPad, whatever its browser says it is: iPadOS
  // sends a desktop's user agent) gets the picture to keep or share; so does a browser that cannot
  // download. Everything else downloads it.
  function canShareFile(file) {
    try {
      return Boolean(file && navigator.maxTouchPoints > 1 && navigator.canShare && navigator.canShare({ files: [file] }));
    } catch (e) {
      return false;
    }
  }
  page.save = function (bytes, name, mime) {
    var blob = new Blob([bytes], { type: mime });
    var url = URL.createObjectURL(blob);
    var file = typeof File === 'function' ? new File([blob], name, { type: mime }) : null;
    state.saved.push(name);
    var sharing = canShareFile(file);
    if (!sharing && 'download' in HTMLAnchorElement.prototype) {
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
    share.hidden = !sharing;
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
  // Art that could not be downloaded, or a program that stopped, may go another time: a sentence
  // for the parent and the button that tries again come over the program's own words.
  page.showFatal = function (text) {
    state.error = text;
    var overlay = document.getElementById('fatal');
    overlay.querySelector('pre').textContent = text;
    if (/could not be downloaded|^The game stopped/m.test(text)) {
      overlay.querySelector('.sentence').textContent = boot.CANNOT_LOAD;
      overlay.querySelector('.again').hidden = false;
    }
    clearInterval(barWatch);
    boot.showOverLook(overlay);
  };

  // ---- loading: one bar over the whole visit. The boot script (boot.js) fetches every file the
  // program starts with, once, and counts their bytes; dressup.data (the library, its settings and
  // the preloader's art) and dressup.wasm are handed to the program from there. The files listed in
  // arriving.json (the rest of the art, the sounds) are fetched from the program's preRun on and
  // handed to the running program as they arrive, so the game's own preloader shows their download
  // and lets the player on once they are there.
  var arriving = { files: [], asked: false };
  function progress() {
    if (arriving.asked) program.onContentBytes(page.contentBytes.loaded, page.contentBytes.total);
  }
  boot.onProgress(progress);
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
    handOverTheBar();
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
    program.onContentArrived(file.path);
    // Its last byte counts only now that the program has it.
    boot.count(file.bytes - file.counted);
  }
  // The program decides what a missing file costs: a sound stays silent, art ends the game.
  function tellMissing(file) {
    program.onContentMissing(file.path, file.failed);
  }
  function giveUp(file, reason) {
    file.failed = reason + ' (tried 3 times)';
    if (arriving.asked) tellMissing(file);
  }
  // One file, its bytes counted as they come; tried three times. A file that never comes is
  // handed over missing (the program says what it lacks) so the game never waits for ever.
  function fetchArriving(file, attempt) {
    // A file's last byte is counted once the program has it, so a full bar means playable.
    function count(n) {
      n = Math.min(n, file.bytes - 1 - file.counted);
      if (n <= 0) return;
      file.counted += n;
      boot.count(n);
    }
    function uncount() { boot.count(-file.counted); file.counted = 0; }
    return boot.fetchOnce(file.url, file.bytes, count).then(function (bytes) {
      whenFilesReady(function () { putInFiles(file, bytes); });
    }, function (e) {
      uncount();
      var reason = String((e && e.message) || e);
      if (attempt < 3) return new Promise(function (next) { setTimeout(next, 500 * attempt); }).then(function () { return fetchArriving(file, attempt + 1); });
      console.warn('the game could not fetch ' + file.url + ': ' + reason);
      whenFilesReady(function () {
        giveUp(file, reason);
        boot.count(file.bytes);
      });
    });
  }
  // The program's file system exists from its preRun on.
  var filesReady = false, filesWaiting = [];
  function whenFilesReady(then) { if (filesReady) then(); else filesWaiting.push(then); }
  // The list comes at once; the files only once the program and its pack are there (preRun): on
  // a slow line they would otherwise share it with the program, and the first picture, the
  // game's preloader, would wait for them too.
  var arrivingListed = boot.file('arriving.json').then(function (data) {
    var list = JSON.parse(new TextDecoder().decode(data));
    arriving.files = list.files || [];
    arriving.files.forEach(function (f) { f.counted = 0; });
  });
  arrivingListed.catch(function (e) { boot.fail(boot.CANNOT_LOAD, 'arriving.json could not be read: ' + e.message); });
  var fonts = Promise.all([['Comfortaa-Regular.ttf', 'normal'], ['Comfortaa-Bold.ttf', 'bold']].map(function (f) {
    return boot.file(f[0]).then(function (data) {
      var face = new FontFace('Comfortaa', data, { weight: f[1] });
      document.fonts.add(face);
      return face.load();
    });
  }));

  // ---- the loading look hands over to the game's preloader: once the game draws, only the
  // look's bar fill stays, over the game's, until the game's bar has caught up with it (the game's
  // moves a step a tick from its start); then the game's bar alone goes on.
  var barWatch = 0;
  function handOverTheBar() {
    loading.classList.add('handed');
    if (!boot.fill) return finishHandOver();
    barWatch = setInterval(function () {
      var at = state.locate('n_mask');
      if (!at) return finishHandOver();
      var r = canvas.getBoundingClientRect();
      var centre = (at.x - r.left) * stage.width / r.width;
      // The mask covers the fill's place, moved left by its width on an empty bar.
      var gameFraction = (centre - (boot.fill.x + boot.fill.width / 2) + boot.fill.width) / boot.fill.width;
      if (gameFraction >= boot.shownFraction() - 0.02) finishHandOver();
    }, 30);
  }
  function finishHandOver() {
    clearInterval(barWatch);
    loading.style.display = 'none';
  }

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

  var data = null;
  window.Module = {
    arguments: argumentsFromAddress(),
    canvas: canvas,
    print: function (line) { console.log(line); },
    printErr: function (line) { console.warn(line); },
    // The pack the boot script fetched: the program's own loader takes it instead of fetching again.
    getPreloadedPackage: function () { var d = data; data = null; return d; },
    // The program the boot script compiled as soon as its bytes were all there.
    instantiateWasm: function (imports, done) {
      boot.compiled().then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { return [instance, module]; });
      }).then(function (made) { done(made[0], made[1]); },
          function (e) { if (!boot.failed()) boot.fail(boot.CANNOT_LOAD, 'the program could not start: ' + ((e && e.message) || e)); });
      return {};
    },
    preRun: [function () {
      Module.addRunDependency('fonts');
      fonts.catch(function (e) { console.warn('the font did not load: ' + e); })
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
    onAbort: function (what) { page.showFatal('The game stopped: ' + what); },
  };
  // The program's script runs once it and the pack are here; it asks for the wasm itself.
  Promise.all([boot.file('dressup.js'), boot.file('dressup.data')]).then(function (got) {
    data = got[1].byteOffset === 0 && got[1].byteLength === got[1].buffer.byteLength ? got[1].buffer : got[1].slice().buffer;
    boot.run(got[0], 'dressup.js');
  });
})();
