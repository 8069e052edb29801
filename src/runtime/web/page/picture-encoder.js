// Saved pictures encoded off the frame: the program's pixels (premultiplied opaque B, G, R, A
// bytes) go to a worker, which turns them into R, G, B, A, puts them on an OffscreenCanvas and
// has the browser's own JPEG encoder make the file (convertToBlob). The page only copies the
// pixels; the frame goes on while the worker encodes. Where a worker cannot do that,
// available() answers false and the program encodes the picture itself.
(function () {
  'use strict';
  function encodeInWorker() {
    onmessage = function (e) {
      var d = e.data, px = new Uint8ClampedArray(d.pixels);
      for (var i = 0; i < px.length; i += 4) {
        var b = px[i];
        px[i] = px[i + 2];
        px[i + 2] = b;
        px[i + 3] = 255;
      }
      var canvas = new OffscreenCanvas(d.width, d.height);
      canvas.getContext('2d').putImageData(new ImageData(px, d.width, d.height), 0, 0);
      canvas.convertToBlob({ type: 'image/jpeg', quality: d.quality / 100 }).then(
        function (blob) { postMessage({ id: d.id, blob: blob }); },
        function (err) { postMessage({ id: d.id, error: String((err && err.message) || err) }); });
    };
  }

  var worker = null, waiting = new Map(), next = 1;
  function startWorker() {
    var source = new Blob(['(' + encodeInWorker.toString() + ')();'], { type: 'text/javascript' });
    worker = new Worker(URL.createObjectURL(source));
    worker.onmessage = function (e) {
      var w = waiting.get(e.data.id);
      waiting.delete(e.data.id);
      if (e.data.blob) w.resolve(e.data.blob);
      else w.reject(new Error(e.data.error));
    };
    worker.onerror = function (e) {
      e.preventDefault();
      waiting.forEach(function (w) { w.reject(new Error(e.message || 'the picture encoder stopped')); });
      waiting.clear();
      worker = null;
    };
  }

  function available() {
    return typeof Worker === 'function' && typeof OffscreenCanvas === 'function' &&
           typeof OffscreenCanvas.prototype.convertToBlob === 'function' && typeof URL.createObjectURL === 'function';
  }
  // Starting the worker takes milliseconds the tap on save should not wait for: it starts once
  // the page is idle.
  if (available()) {
    var early = function () { if (!worker) startWorker(); };
    if (typeof requestIdleCallback === 'function') requestIdleCallback(early, { timeout: 5000 });
    else setTimeout(early, 2000);
  }

  window.dressupPictureEncoder = {
    available: available,
    // A Promise of the JPEG file (a Blob); `pixels` (a Uint8Array of its own) moves to the worker.
    encode: function (pixels, width, height, quality) {
      if (!worker) startWorker();
      var id = next++;
      return new Promise(function (resolve, reject) {
        waiting.set(id, { resolve: resolve, reject: reject });
        worker.postMessage({ id: id, pixels: pixels.buffer, width: width, height: height, quality: quality }, [pixels.buffer]);
      });
    },
  };
})();
