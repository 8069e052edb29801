// Saved pictures encoded off the frame by a worker, which has the browser's own JPEG encoder
// make the file from an OffscreenCanvas (convertToBlob). A picture the page composited itself
// (the save's, from the kept canvases) goes as an ImageBitmap of its canvas, so its pixels never
// cross into the program; the program's pixels (premultiplied opaque B, G, R, A bytes) go as they
// are and are turned into R, G, B, A there. The frame goes on while the worker encodes. Where a
// worker cannot do that, available() answers false and the program encodes the picture itself.
(function () {
  'use strict';
  function encodeInWorker() {
    onmessage = function (e) {
      var d = e.data, canvas = new OffscreenCanvas(d.width, d.height);
      if (d.bitmap) {
        canvas.getContext('2d').drawImage(d.bitmap, 0, 0);
        d.bitmap.close();
      } else {
        var px = new Uint8ClampedArray(d.pixels);
        for (var i = 0; i < px.length; i += 4) {
          var b = px[i];
          px[i] = px[i + 2];
          px[i + 2] = b;
          px[i + 3] = 255;
        }
        canvas.getContext('2d').putImageData(new ImageData(px, d.width, d.height), 0, 0);
      }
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
    return typeof Worker === 'function' && typeof OffscreenCanvas === 'function' && typeof createImageBitmap === 'function' &&
           typeof OffscreenCanvas.prototype.convertToBlob === 'function' && typeof URL.createObjectURL === 'function';
  }
  // Starting the worker takes milliseconds the tap on save should not wait for: it starts once
  // the page is idle.
  if (available()) {
    var early = function () { if (!worker) startWorker(); };
    if (typeof requestIdleCallback === 'function') requestIdleCallback(early, { timeout: 5000 });
    else setTimeout(early, 2000);
  }

  function post(message, transfer) {
    if (!worker) startWorker();
    var id = message.id = next++;
    return new Promise(function (resolve, reject) {
      waiting.set(id, { resolve: resolve, reject: reject });
      worker.postMessage(message, transfer);
    });
  }

  window.dressupPictureEncoder = {
    available: available,
    // A Promise of the JPEG file (a Blob); `pixels` (a Uint8Array of its own) moves to the worker.
    encode: function (pixels, width, height, quality) {
      return post({ pixels: pixels.buffer, width: width, height: height, quality: quality }, [pixels.buffer]);
    },
    // The same of an opaque canvas, which is let go once its bitmap is taken.
    encodeCanvas: function (canvas, quality) {
      var width = canvas.width, height = canvas.height;
      return createImageBitmap(canvas).then(function (bitmap) {
        canvas.width = canvas.height = 0;
        return post({ bitmap: bitmap, width: width, height: height, quality: quality }, [bitmap]);
      });
    },
  };
})();
