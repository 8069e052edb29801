// The page's GPU compositor: the frame is drawn with WebGL2 from the retained renderer's draw
// list (runtime/web/PageDrawList.h), one textured quad per raster, into a canvas over the
// game's own (page.js keeps its input on that one), from the first frame shown on. Each raster
// is uploaded once: from the canvas the page keeps it on (art and text, never read into the
// program for this), or as the premultiplied B, G, R, A bytes the program made (layers, glows,
// bitmaps), which the shader reads back as R, G, B, A;
// only the changed regions are drawn again (scissored, into a drawing buffer that is kept), so a
// quiet frame makes no GL call at all.
//
// Until the context is made, the list is drawn on the game's 2D canvas (drawOnCanvas).
//
// Textures live by budget: those of rasters the program let go are deleted, and past
// BUDGET_BYTES those not drawn for a while go first (a texture drawn this frame always stays).
// Rasters the list names ahead (shown but hidden so far, a screen built under a cover) are
// uploaded in frames that uploaded less than AHEAD_BYTES, up to it (a large one a band of rows at a
// time) and never past the budget, so the frame that uncovers them finds their textures ready.
// Without WebGL2, with ?gpu=off in the address, or once the context is lost (or a raster is larger
// than the GPU's largest texture), the page draws
// the program's composited pixels on the 2D canvas as before: window.dressupCompositor.active()
// answers false then, and a console line says why.
//
// window.dressup.gpu reports { mode ('webgl2' or 'canvas'), textures, textureBytes,
// mostTextureBytes, budgetBytes, uploads, canvasUploads (of those, from kept canvases),
// aheadUploads (of those, ahead of their first draw), rasterReads (kept rasters read into the
// program), uploadedBytes, evicted, lost }.
(function () {
  'use strict';
  var BUDGET_BYTES = 96 * 1024 * 1024;
  var AHEAD_BYTES = 4 * 1024 * 1024;  // a frame's uploads, past which none is made ahead
  var IDLE_FRAMES = 90;  // a texture undrawn this long may go once over budget
  var HEADER = 7, REGION = 5, DRAW = 13;

  var VERTEX = '#version 300 es\n' +
    'in vec2 corner;\n' +
    'uniform vec2 size;\n' +       // of the raster, in its pixels
    'uniform mat3 place;\n' +      // raster pixels to frame pixels
    'uniform vec2 frame;\n' +
    'out vec2 uv;\n' +
    'void main() {\n' +
    '  vec2 p = (place * vec3(corner * size, 1.0)).xy;\n' +
    '  uv = corner;\n' +
    '  gl_Position = vec4(2.0 * p.x / frame.x - 1.0, 1.0 - 2.0 * p.y / frame.y, 0.0, 1.0);\n' +
    '}\n';
  var FRAGMENT = '#version 300 es\n' +
    // highp: texture coordinates of a raster thousands of pixels wide need more than mediump's 11 bits.
    'precision highp float;\n' +
    'in vec2 uv;\n' +
    'uniform sampler2D raster;\n' +
    'uniform float alpha;\n' +
    'uniform bool bgra;\n' +      // the program's pixel words, not a canvas's
    'out vec4 colour;\n' +
    'void main() { vec4 t = texture(raster, uv); colour = (bgra ? t.bgra : t) * alpha; }\n';

  var stats = { mode: 'canvas', textures: 0, textureBytes: 0, mostTextureBytes: 0, budgetBytes: BUDGET_BYTES,
                uploads: 0, canvasUploads: 0, aheadUploads: 0, rasterReads: 0, uploadedBytes: 0, evicted: 0, lost: false,
                canvasListFrames: 0 };
  var gl = null, glCanvas = null, program = null, where = {}, textures = new Map(), frameNo = 0, largest = 0, gameCanvas = null;
  var frameUploaded = 0;  // bytes uploaded in this frame

  function fallBack(why) {
    if (stats.mode !== 'webgl2') return;
    console.warn('the game draws without the GPU: ' + why);
    stats.mode = 'canvas';
    textures.clear();
    stats.textures = stats.textureBytes = 0;
    gl = null;
    if (glCanvas) glCanvas.style.display = 'none';
  }

  function compile(type, source) {
    var s = gl.createShader(type);
    gl.shaderSource(s, source);
    gl.compileShader(s);
    if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(s));
    return s;
  }

  function setUp() {
    program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER, VERTEX));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER, FRAGMENT));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    gl.useProgram(program);
    ['size', 'place', 'frame', 'raster', 'alpha', 'bgra'].forEach(function (n) { where[n] = gl.getUniformLocation(program, n); });
    var corners = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, corners);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 0, 1, 0, 0, 1, 1, 1]), gl.STATIC_DRAW);
    var at = gl.getAttribLocation(program, 'corner');
    gl.enableVertexAttribArray(at);
    gl.vertexAttribPointer(at, 2, gl.FLOAT, false, 0, 0);
    gl.uniform1i(where.raster, 0);
    gl.activeTexture(gl.TEXTURE0);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
    gl.enable(gl.SCISSOR_TEST);
    largest = gl.getParameter(gl.MAX_TEXTURE_SIZE);
  }

  var wanted = false;
  // Readies a canvas of its own, laid over the game's `under` (which keeps the input: this one lets
  // every pointer through). The context comes with begin(): the GPU process may take a quarter of a
  // second to start, which the first frame should not wait for.
  function prepare(under, want) {
    var canvas = document.createElement('canvas');
    canvas.setAttribute('aria-hidden', 'true');
    canvas.style.position = 'absolute';
    canvas.style.display = 'block';
    canvas.style.pointerEvents = 'none';
    canvas.style.zIndex = '2';
    under.style.zIndex = '1';
    under.after(canvas);
    glCanvas = canvas;
    gameCanvas = under;
    wanted = want;
    if (!want) console.warn('the game draws without the GPU: switched off by the address');
  }

  // Makes the WebGL2 context; false without one (the canvas is then left out).
  function begin() {
    if (!wanted || gl) return !!gl;
    wanted = false;
    try {
      gl = glCanvas.getContext('webgl2', { alpha: false, antialias: false, depth: false, stencil: false,
                                           premultipliedAlpha: true, preserveDrawingBuffer: true,
                                           powerPreference: 'low-power' });
      if (!gl) throw new Error('this browser offers no WebGL2');
      setUp();
    } catch (e) {
      gl = null;
      glCanvas.style.display = 'none';
      console.warn('the game draws without the GPU: ' + ((e && e.message) || e));
      return false;
    }
    glCanvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault();
      stats.lost = true;
      fallBack('the WebGL2 context was lost');
    });
    // Hidden until its first frame is drawn: the game's canvas shows the picture until then.
    glCanvas.style.visibility = 'hidden';
    stats.mode = 'webgl2';
    return true;
  }

  function newTexture(filtered) {
    var t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, filtered ? gl.LINEAR : gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, filtered ? gl.LINEAR : gl.NEAREST);
    return t;
  }

  // `rows` of the raster's rows are in the texture (all but for one uploaded ahead a band at a time).
  function track(id, t, kept, width, height, filtered, rows) {
    var entry = { texture: t, bytes: width * height * 4, filtered: filtered, used: frameNo, bgra: !kept,
                  width: width, height: height, rows: rows };
    if (kept) stats.canvasUploads++;
    textures.set(id, entry);
    stats.uploads++;
    stats.textureBytes += entry.bytes;
    stats.uploadedBytes += rows * width * 4;
    frameUploaded += rows * width * 4;
    return entry;
  }

  // From the kept canvas `kept` or, without one, from the program's memory at `address`.
  function upload(id, heap, address, kept, width, height, filtered) {
    var t = newTexture(filtered);
    if (kept) {
      // A canvas holds its pixels premultiplied: they are taken as they are.
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, kept.canvas);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    } else {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE,
                    new Uint8Array(heap.buffer, address, width * height * 4));
    }
    return track(id, t, kept, width, height, filtered, height);
  }

  // A texture of the raster's size, its rows to come (uploadRows): one too large for a frame's room.
  function uploadLater(id, kept, width, height, filtered) {
    var t = newTexture(filtered);
    gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, width, height);
    return track(id, t, kept, width, height, filtered, 0);
  }

  // The rows from the entry's next one to `end`, from the same source as upload's.
  function uploadRows(entry, heap, address, kept, end) {
    var y = entry.rows, rows = end - y, w = entry.width;
    if (rows <= 0) return;
    gl.bindTexture(gl.TEXTURE_2D, entry.texture);
    if (kept) {
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      gl.pixelStorei(gl.UNPACK_SKIP_ROWS, y);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, y, w, rows, gl.RGBA, gl.UNSIGNED_BYTE, kept.canvas);
      gl.pixelStorei(gl.UNPACK_SKIP_ROWS, 0);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    } else {
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, y, w, rows, gl.RGBA, gl.UNSIGNED_BYTE,
                       new Uint8Array(heap.buffer, address + y * w * 4, rows * w * 4));
    }
    entry.rows = end;
    stats.uploadedBytes += rows * w * 4;
    frameUploaded += rows * w * 4;
  }

  function drop(id) {
    var entry = textures.get(id);
    if (!entry) return;
    gl.deleteTexture(entry.texture);
    stats.textureBytes -= entry.bytes;
    textures.delete(id);
  }

  function evictIdle() {
    if (stats.textureBytes <= BUDGET_BYTES) return;
    var idle = [];
    textures.forEach(function (e, id) { if (frameNo - e.used >= IDLE_FRAMES) idle.push([e.used, id]); });
    idle.sort(function (a, b) { return a[0] - b[0]; });
    for (var i = 0; i < idle.length && stats.textureBytes > BUDGET_BYTES; i++) {
      drop(idle[i][1]);
      stats.evicted++;
    }
  }

  function keptFor(words, at, kept) { return words[at + 12] ? kept(words[at + 12]) : null; }

  function textureFor(words, at, heap, kept) {
    var id = words[at], entry = textures.get(id), filtered = words[at + 11] !== 0;
    if (!entry) entry = upload(id, heap, words[at + 1], keptFor(words, at, kept), words[at + 2], words[at + 3], filtered);
    else {
      // Begun ahead: the rest of it now.
      if (entry.rows < entry.height) uploadRows(entry, heap, words[at + 1], keptFor(words, at, kept), entry.height);
      gl.bindTexture(gl.TEXTURE_2D, entry.texture);
      if (entry.filtered !== filtered) {
        var f = filtered ? gl.LINEAR : gl.NEAREST;
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, f);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, f);
        entry.filtered = filtered;
      }
    }
    entry.used = frameNo;
    return entry;
  }

  var placeMatrix = new Float32Array(9);
  placeMatrix[8] = 1;

  // Uploads of the rasters named ahead, in a frame that uploaded little: up to AHEAD_BYTES in all,
  // never past the budget, and never one the GPU cannot hold. One larger than the room left comes
  // over a band of rows at a time, in this frame and the next ones.
  function uploadAhead(words, first, count, heap, kept) {
    var room = AHEAD_BYTES - frameUploaded;
    for (var k = 0; k < count && room > 0; k++) {
      var at = first + k * DRAW, id = words[at], w = words[at + 2], h = words[at + 3], bytes = w * h * 4;
      var entry = textures.get(id), source = keptFor(words, at, kept);
      if (entry && entry.rows >= entry.height) continue;
      if (!entry) {
        if (Math.max(w, h) > largest || stats.textureBytes + bytes > BUDGET_BYTES) continue;
        stats.aheadUploads++;
        if (bytes <= room) {
          upload(id, heap, words[at + 1], source, w, h, words[at + 11] !== 0);
          room -= bytes;
          continue;
        }
        entry = uploadLater(id, source, w, h, words[at + 11] !== 0);
      }
      var rows = Math.min(entry.height - entry.rows, Math.floor(room / (w * 4)));
      if (rows <= 0) continue;
      uploadRows(entry, heap, words[at + 1], source, entry.rows + rows);
      room -= rows * w * 4;
    }
  }

  // Draws one frame's list (a Float64Array over the program's memory; `heap` its bytes; `kept`
  // finds a raster the page keeps, { canvas }, by its image id).
  function draw(words, heap, kept) {
    if (!gl && wanted) {
      drawOnCanvas(words, heap, kept);
      return true;
    }
    if (!gl) return false;
    frameNo++;
    frameUploaded = 0;
    var regions = words[0], draws = words[1], forgotten = words[2], width = words[3], height = words[4];
    var firstDraw = HEADER + regions * REGION, firstForgotten = firstDraw + draws * DRAW;
    for (var f = 0; f < forgotten; f++) drop(words[firstForgotten + f]);
    if (regions && !drawRegions(words, heap, kept)) return false;
    uploadAhead(words, firstForgotten + forgotten, words[6], heap, kept);
    stats.textures = textures.size;
    stats.mostTextureBytes = Math.max(stats.mostTextureBytes, stats.textureBytes);
    return true;
  }

  function drawRegions(words, heap, kept) {
    var regions = words[0], draws = words[1], width = words[3], height = words[4];
    var firstDraw = HEADER + regions * REGION;
    for (var k = 0; k < draws; k++) {
      if (Math.max(words[firstDraw + k * DRAW + 2], words[firstDraw + k * DRAW + 3]) > largest) {
        fallBack('a picture is larger than the GPU\'s largest texture (' + largest + ' pixels)');
        return false;
      }
    }
    if (glCanvas.width !== width || glCanvas.height !== height) {
      glCanvas.width = width;
      glCanvas.height = height;
    }
    gl.viewport(0, 0, width, height);
    gl.uniform2f(where.frame, width, height);
    var bg = words[5];
    gl.clearColor(((bg >> 16) & 255) / 255, ((bg >> 8) & 255) / 255, (bg & 255) / 255, 1);
    for (var r = 0; r < regions; r++) {
      var ra = HEADER + r * REGION, x0 = words[ra], y0 = words[ra + 1], x1 = words[ra + 2], y1 = words[ra + 3];
      gl.scissor(x0, height - y1, x1 - x0, y1 - y0);
      gl.clear(gl.COLOR_BUFFER_BIT);
      // Draws before the region's first lie under an opaque raster that covers it.
      for (var d = words[ra + 4]; d < draws; d++) {
        var at = firstDraw + d * DRAW;
        if (!reaches(words, at, x0, y0, x1, y1)) continue;
        var entry = textureFor(words, at, heap, kept);
        gl.uniform1i(where.bgra, entry.bgra ? 1 : 0);
        gl.uniform2f(where.size, words[at + 2], words[at + 3]);
        placeMatrix[0] = words[at + 5]; placeMatrix[1] = words[at + 6];
        placeMatrix[3] = words[at + 7]; placeMatrix[4] = words[at + 8];
        placeMatrix[6] = words[at + 9]; placeMatrix[7] = words[at + 10];
        gl.uniformMatrix3fv(where.place, false, placeMatrix);
        gl.uniform1f(where.alpha, words[at + 4]);
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      }
    }
    if (glCanvas.style.visibility !== 'visible') {
      glCanvas.style.visibility = 'visible';
      // The game's canvas keeps no picture of its own meanwhile (it is redrawn whole on a fallback).
      gameCanvas.width = 0;
      gameCanvas.height = 0;
    }
    evictIdle();
    return true;
  }

  // A frame's list on the game's 2D canvas, drawn as the shader does (premultiplied, times alpha).
  function drawOnCanvas(words, heap, kept) {
    var regions = words[0], draws = words[1], width = words[3], height = words[4];
    if (!regions) return;
    var firstDraw = HEADER + regions * REGION;
    if (gameCanvas.width !== width || gameCanvas.height !== height) {
      gameCanvas.width = width;
      gameCanvas.height = height;
    }
    var ctx = gameCanvas.getContext('2d', { alpha: false }), sources = [];
    for (var r = 0; r < regions; r++) {
      var ra = HEADER + r * REGION, x0 = words[ra], y0 = words[ra + 1], x1 = words[ra + 2], y1 = words[ra + 3];
      ctx.save();
      ctx.beginPath();
      ctx.rect(x0, y0, x1 - x0, y1 - y0);
      ctx.clip();
      ctx.fillStyle = '#' + (0x1000000 + words[5]).toString(16).slice(1);
      ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
      for (var d = words[ra + 4]; d < draws; d++) {
        var at = firstDraw + d * DRAW;
        if (!reaches(words, at, x0, y0, x1, y1)) continue;
        var source = sources[d] || (sources[d] = canvasOf(words, at, heap, kept));
        ctx.setTransform(words[at + 5], words[at + 6], words[at + 7], words[at + 8], words[at + 9], words[at + 10]);
        ctx.globalAlpha = words[at + 4];
        ctx.imageSmoothingEnabled = words[at + 11] !== 0;
        ctx.drawImage(source, 0, 0);
        ctx.setTransform(1, 0, 0, 1, 0, 0);
      }
      ctx.restore();
    }
    stats.canvasListFrames++;
  }

  // A draw's raster on a canvas: the kept one, or one made from the program's premultiplied bytes.
  function canvasOf(words, at, heap, kept) {
    var image = words[at + 12];
    if (image) return kept(image).canvas;
    var width = words[at + 2], height = words[at + 3], from = words[at + 1], canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var pixels = new ImageData(width, height), out = pixels.data;
    // Rounded as Raster::straightRgb does.
    for (var i = 0; i < out.length; i += 4) {
      var a = out[i + 3] = heap[from + i + 3];
      for (var k = 0; k < 3; k++) out[i + k] = a && ((heap[from + i + 2 - k] * 255 + (a >> 1)) / a) | 0;
    }
    canvas.getContext('2d').putImageData(pixels, 0, 0);
    return canvas;
  }

  // Whether the draw's box (its raster's corners placed) meets the region.
  function reaches(words, at, x0, y0, x1, y1) {
    var w = words[at + 2], h = words[at + 3], a = words[at + 5], b = words[at + 6], c = words[at + 7], d = words[at + 8];
    var tx = words[at + 9], ty = words[at + 10];
    var xs = [tx, tx + a * w, tx + c * h, tx + a * w + c * h], ys = [ty, ty + b * w, ty + d * h, ty + b * w + d * h];
    return Math.min.apply(null, xs) < x1 && Math.max.apply(null, xs) > x0 &&
           Math.min.apply(null, ys) < y1 && Math.max.apply(null, ys) > y0;
  }

  window.dressupCompositor = {
    prepare: prepare,
    begin: begin,
    active: function () { return gl !== null && !gl.isContextLost(); },
    // Whether the list is drawn on the game's 2D canvas (the context wanted, not made yet).
    drawsOnCanvas: function () { return wanted && gl === null; },
    // The canvas it draws on (to be laid out as the game's).
    canvas: function () { return glCanvas; },
    draw: draw,
    stats: stats,
    // For tests: a texture budget and a frame's upload room of a few bytes.
    setBudget: function (bytes, aheadBytes) {
      stats.budgetBytes = BUDGET_BYTES = bytes;
      AHEAD_BYTES = aheadBytes;
    },
  };
})();
