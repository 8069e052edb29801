// Live reload, put into the page by web/serve.py --watch only (after the boot script, before the
// page's own scripts run).
// The boot files of the content as it is now replace those packed with the program before it
// starts; the server's events then say when the content changed ("reload": the page reloads and
// the new start goes back to the screen that was on show) or has a fault ("fault": its lines,
// with their places, show over the game, which plays on). Tests read window.dressup.watch:
// { generation, fault (the text shown, or null) }.
(function () {
  'use strict';
  var SCREEN_KEY = 'dressup.watch.screen';
  var state = window.dressup;
  var watch = state.watch = { generation: null, fault: null };
  var reloading = false;

  // ---- the boot files, fetched while the program loads and written once its pack is in place
  function fetchBytes(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (b) { return new Uint8Array(b); });
  }
  var boot = fetch('__watch/boot.json').then(function (r) { return r.json(); }).then(function (list) {
    watch.generation = list.generation;
    return Promise.all(list.files.map(function (f) {
      return fetchBytes(f.url).then(function (bytes) { return { path: f.path, bytes: bytes }; });
    })).then(function (files) { return { files: files, arriving: list.arriving }; });
  });
  var bootFiles = null;
  // Takes its place in the program's start once page.js has made Module: at once where page.js
  // ran first, else right after it (the boot script runs the page's scripts through run).
  function attachToTheStart() {
  Module.preRun.push(function () {
    Module.addRunDependency('watch-boot');
    boot.then(function (b) { bootFiles = b; }, function (e) { console.warn('live reload: the content was not fetched: ' + e); })
      .then(function () { Module.removeRunDependency('watch-boot'); });
  });
  function allFiles(folder) {
    var found = [];
    Module.FS.readdir(folder).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = folder + '/' + name;
      if (Module.FS.isDir(Module.FS.stat(path).mode)) found = found.concat(allFiles(path));
      else found.push(path);
    });
    return found;
  }
  // After the pack's files, before main(): the packed content gives way to the content now.
  function writeBootFiles() {
    if (!bootFiles) return;
    var wanted = {};
    bootFiles.files.forEach(function (f) {
      wanted[f.path] = true;
      Module.FS.mkdirTree(f.path.slice(0, f.path.lastIndexOf('/')));
      Module.FS.writeFile(f.path, f.bytes);
    });
    bootFiles.arriving.forEach(function (path) { wanted[path] = true; });
    allFiles('/content').forEach(function (path) { if (!wanted[path]) Module.FS.unlink(path); });
  }
  var initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    writeBootFiles();
    if (initialized) initialized.apply(this, arguments);
  };
  }
  var starter = window.dressupBoot;
  if (window.Module || !starter) {
    attachToTheStart();
  } else {
    var run = starter.run;
    starter.run = function (data, name) {
      run(data, name);
      if (name === 'page.js') attachToTheStart();
    };
  }

  // ---- back to the screen that was on show, once the program plays
  var screen = +(sessionStorage.getItem(SCREEN_KEY) || 0);
  sessionStorage.removeItem(SCREEN_KEY);
  if (screen > 0) {
    var goBack = setInterval(function () {
      if (!state.ready || !state.frames) return;
      clearInterval(goBack);
      window.dressupPage.program.goToScreen(screen);
    }, 50);
  }
  function reload() {
    if (reloading) return;
    reloading = true;
    if (state.ready && state.frames) sessionStorage.setItem(SCREEN_KEY, String(window.dressupPage.program.screen()));
    location.reload();
  }
  // Before the page's own guard against leaving by accident: a reload of ours is no accident.
  window.addEventListener('beforeunload', function (e) { if (reloading) e.stopImmediatePropagation(); });

  // ---- a fault: over the top of the game, letting every press through to it
  var panel = document.createElement('pre');
  panel.id = 'watch-fault';
  panel.style.cssText = 'position:fixed;left:0;right:0;top:0;margin:0;max-height:40%;overflow:hidden;padding:10px 14px;' +
    'background:rgba(139,26,26,0.92);color:#fff;font:14px monospace;white-space:pre-wrap;pointer-events:none;z-index:25;display:none';
  document.body.appendChild(panel);
  function showFault(text) {
    watch.fault = text || null;
    panel.textContent = text ? 'The content has a fault; the game plays on with the content before:\n' + text : '';
    panel.style.display = text ? 'block' : 'none';
  }

  // ---- the server's events
  boot.then(function () {
    var events = new EventSource('__watch/events');
    // On every connection (also after the server started again): a page of other content reloads.
    events.addEventListener('state', function (e) {
      var now = JSON.parse(e.data);
      if (now.generation !== watch.generation) reload();
      else showFault(now.fault);
    });
    events.addEventListener('reload', reload);
    events.addEventListener('fault', function (e) { showFault(JSON.parse(e.data).text); });
  }, function () {});
})();
