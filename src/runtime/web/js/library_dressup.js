// The browser layer of the web build: Canvas 2D rasterising for CanvasRasterBackend and the
// page's services for the browser backend (see browser/CanvasCalls.h and browser/PageCalls.h).
// The page itself (canvas size, input, sound, overlays) is page/page.js, reached as
// window.dressupPage. The records the program hands over (matrices, paints, styles) are laid out
// as DR says (library_records.js, written from src/runtime/web/records/records.json).

mergeInto(LibraryManager.library, {
  $DP__deps: ['$DR'],
  $DP: {
    targets: [],
    pool: [],
    tiles: [],
    kept: {},  // id -> {canvas, ctx} of the rasters the program holds
    nextKept: 1,
    keptRaster: function (id) { return DP.kept[id]; },

    top: function () { return DP.targets[DP.targets.length - 1]; },
    // A record of the program's: its doubles at ptr, `length` of them from its fixed fields on.
    record: function (ptr, length) { var i = ptr >> 3; return HEAPF64.subarray(i, i + length); },
    setMatrix: function (t, ptr) {
      var m = DP.record(ptr, DR.Matrix.length), M = DR.Matrix, s = t.scale;
      t.ctx.setTransform(s * m[M.a], s * m[M.b], s * m[M.c], s * m[M.d], s * m[M.tx], s * m[M.ty]);
    },
    rgba: function (r, g, b, a) {
      return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
    },

    // A cleared canvas of this size, from the pool.
    canvasLike: function (width, height) {
      var c = DP.pool.pop() || document.createElement('canvas');
      if (c.width !== width || c.height !== height) { c.width = width; c.height = height; }
      // Rasters are uploaded from here and read at times (opaque runs, layers), so the canvas lives
      // in memory rather than on the GPU.
      var ctx = c.getContext('2d', { willReadFrequently: true });
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.shadowColor = 'rgba(0,0,0,0)';
      ctx.clearRect(0, 0, width, height);
      return { canvas: c, ctx: ctx };
    },
    // The CSS font of a run of vector art's text.
    artFont: function (family, size, weight, italic) {
      var generic = ['serif', 'sans-serif', 'monospace', 'cursive', 'fantasy', 'system-ui'].indexOf(family) >= 0;
      return (italic ? 'italic ' : '') + weight + ' ' + size + 'px ' + (generic ? family : '"' + family + '", sans-serif');
    },
    release: function (t) { if (DP.pool.length < 8) DP.pool.push(t.canvas); },
    // Lays `source` (a canvas) on the kept raster `t` under values' matrix, within its clip.
    paintInto: function (t, source, valuesPtr, alpha) {
      var v = HEAPF64.subarray(valuesPtr >> 3, (valuesPtr >> 3) + 11), ctx = t.ctx;
      ctx.save();
      ctx.beginPath();
      ctx.rect(v[6], v[7], v[8] - v[6], v[9] - v[7]);
      ctx.clip();
      ctx.setTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
      ctx.globalAlpha = alpha;
      ctx.imageSmoothingEnabled = v[10] !== 0;
      ctx.imageSmoothingQuality = 'low';
      ctx.drawImage(source, 0, 0);
      ctx.restore();
    },

    path: function (verbs, count, points) {
      var p = new Path2D(), k = points >> 3;
      for (var i = 0; i < count; ++i) {
        switch (HEAPU8[verbs + i]) {
          case 0: p.moveTo(HEAPF64[k], HEAPF64[k + 1]); k += 2; break;
          case 1: p.lineTo(HEAPF64[k], HEAPF64[k + 1]); k += 2; break;
          case 2:
            p.bezierCurveTo(HEAPF64[k], HEAPF64[k + 1], HEAPF64[k + 2], HEAPF64[k + 3], HEAPF64[k + 4], HEAPF64[k + 5]);
            k += 6;
            break;
          default: p.closePath();
        }
      }
      return p;
    },
    // The box [x0, y0, x1, y1] of a path's points (control points too: it may be larger than the ink).
    pathBox: function (verbs, count, points) {
      var box = [Infinity, Infinity, -Infinity, -Infinity], k = points >> 3;
      for (var i = 0; i < count; ++i) {
        var verb = HEAPU8[verbs + i], n = verb === 2 ? 3 : verb === 3 ? 0 : 1;
        for (var j = 0; j < n; ++j, k += 2) DP.include(box, HEAPF64[k], HEAPF64[k + 1]);
      }
      return box;
    },
    include: function (box, x, y) {
      box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y);
      box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
    },
    corners: function (box) { return [[box[0], box[1]], [box[2], box[1]], [box[0], box[3]], [box[2], box[3]]]; },
    // The box of `box`'s corners through the matrix m (a DOMMatrix).
    mapBox: function (m, box) {
      var out = [Infinity, Infinity, -Infinity, -Infinity];
      DP.corners(box).forEach(function (c) {
        DP.include(out, m.a * c[0] + m.c * c[1] + m.e, m.b * c[0] + m.d * c[1] + m.f);
      });
      return out;
    },
    // What of `box` (in the context's current coordinates) can reach the raster's pixels.
    onRaster: function (ctx, box) {
      var raster = DP.mapBox(ctx.getTransform().inverse(), [0, 0, ctx.canvas.width, ctx.canvas.height]);
      return [Math.max(box[0], raster[0]), Math.max(box[1], raster[1]), Math.min(box[2], raster[2]), Math.min(box[3], raster[3])];
    },

    // Sets the context's line from a StrokeStyle record; answers its width, dashes and how far past
    // the path it reaches (half its width, a miter join up to its limit times that).
    strokeStyle: function (ctx, ptr) {
      var K = DR.StrokeStyle, s = DP.record(ptr, K.length);
      var dashes = Array.from(DP.record(ptr + 8 * K.length, s[K.dash_count]));
      ctx.lineWidth = s[K.width];
      ctx.lineJoin = ['miter', 'round', 'bevel'][s[K.join]] || 'miter';
      ctx.lineCap = ['butt', 'round', 'square'][s[K.cap]] || 'butt';
      ctx.miterLimit = s[K.miter_limit];
      ctx.setLineDash(dashes);
      ctx.lineDashOffset = s[K.dash_offset];
      return { width: s[K.width], dashes: dashes, dashOffset: s[K.dash_offset], reach: s[K.width] / 2 * Math.max(1, s[K.miter_limit]) };
    },
    spreadOf: function (ptr) { return ptr ? HEAPF64[(ptr >> 3) + DR.Paint.spread] : 0; },
    // A paint (CanvasPaint) as a fill or stroke style, with the gradient's own matrix. A spread
    // gradient covers `box` (the path's, in the context's coordinates) and `reach` more around it.
    paint: function (ctx, ptr, box, reach) {
      var P = DR.Paint, S = DR.PaintStop, f = DP.record(ptr, P.length);
      var kind = f[P.kind];
      if (kind === 0) return { style: DP.rgba(f[P.r], f[P.g], f[P.b], f[P.a]), matrix: null };
      var m = [f[P.ga], f[P.gb], f[P.gc], f[P.gd], f[P.gtx], f[P.gty]];
      if (kind === 3) {
        // A pattern: its tile, drawn already, repeated under the tile's matrix.
        var pattern = ctx.createPattern(DP.tiles[f[P.tile]].canvas, 'repeat');
        pattern.setTransform(new DOMMatrix(m));
        return { style: pattern, matrix: null };
      }
      var identity = m[0] === 1 && m[1] === 0 && m[2] === 0 && m[3] === 1 && m[4] === 0 && m[5] === 0;
      if (f[P.spread]) {
        // Into the gradient's own coordinates, where it is drawn.
        box = DP.onRaster(ctx, [box[0] - reach, box[1] - reach, box[2] + reach, box[3] + reach]);
        var inverse = identity ? null : DP.invert(m);
        if (inverse) box = DP.mapBox(inverse, box);
      }
      var stops = [];
      for (var i = 0; i < f[P.stop_count]; ++i) {
        var s = DP.record(ptr + 8 * (P.length + i * S.length), S.length);
        stops.push({ offset: Math.min(1, Math.max(0, s[S.offset])), color: DP.rgba(s[S.r], s[S.g], s[S.b], s[S.a]) });
      }
      var g = kind === 1 ? DP.linearGradient(ctx, [f[P.x1], f[P.y1], f[P.x2], f[P.y2]], f[P.spread], stops, box)
                         : DP.radialGradient(ctx, [f[P.cx], f[P.cy], f[P.radius], f[P.fx], f[P.fy]], f[P.spread], stops, box);
      return { style: g, matrix: identity ? null : m };
    },

    // Canvas gradients only pad. A reflecting or repeating one (spread 1 or 2) is drawn as one
    // gradient stretched over the periods from `from` to `to` that the box reaches, the stops laid
    // anew in each (reversed in every other for reflect), as cairo draws it on the desktop.
    maxPeriods: 2048,
    linearGradient: function (ctx, p, spread, stops, box) {
      var dx = p[2] - p[0], dy = p[3] - p[1], length2 = dx * dx + dy * dy;
      var from = 0, to = 1;
      if (spread && length2 > 0) {
        // Along the gradient, the box spans what its corners span.
        var ts = DP.corners(box).map(function (c) {
          return ((c[0] - p[0]) * dx + (c[1] - p[1]) * dy) / length2;
        });
        from = Math.floor(Math.min.apply(null, ts));
        to = Math.max(from + 1, Math.ceil(Math.max.apply(null, ts)));
      }
      if (!DP.spreads(spread, from, to)) { from = 0; to = 1; spread = 0; }
      var g = ctx.createLinearGradient(p[0] + from * dx, p[1] + from * dy, p[0] + to * dx, p[1] + to * dy);
      DP.addStops(g, stops, spread, from, to);
      return g;
    },
    // p: cx, cy, r, fx, fy. The circle of period t is centred at f + t (c - f) with radius t r.
    radialGradient: function (ctx, p, spread, stops, box) {
      var dx = p[0] - p[3], dy = p[1] - p[4], r = p[2], a = r * r - dx * dx - dy * dy, to = 1;
      // Only with the focal point inside the circle does every point lie on one circle of t >= 0.
      if (spread && a > 0) {
        // The furthest t the box reaches is at a corner (each circle's inside is convex).
        DP.corners(box).forEach(function (c) {
          var qx = c[0] - p[3], qy = c[1] - p[4], qd = qx * dx + qy * dy;
          to = Math.max(to, Math.ceil((Math.sqrt(qd * qd + a * (qx * qx + qy * qy)) - qd) / a));
        });
      }
      if (!DP.spreads(spread, 0, to)) { to = 1; spread = 0; }
      var g = ctx.createRadialGradient(p[3], p[4], 0, p[3] + to * dx, p[4] + to * dy, to * r);
      DP.addStops(g, stops, spread, 0, to);
      return g;
    },
    // Whether the periods can be laid out (a finite, not absurd number of them).
    spreads: function (spread, from, to) {
      return spread !== 0 && isFinite(from) && isFinite(to) && to - from <= DP.maxPeriods;
    },
    addStops: function (g, stops, spread, from, to) {
      if (!spread) {
        stops.forEach(function (s) { g.addColorStop(s.offset, s.color); });
        return;
      }
      // Cairo orders the stops by offset; each period is padded out to its own ends.
      var sorted = stops.map(function (s, i) { return [s, i]; })
        .sort(function (x, y) { return x[0].offset - y[0].offset || x[1] - y[1]; }).map(function (x) { return x[0]; });
      if (!sorted.length) return;
      var periods = to - from;
      for (var k = from; k < to; ++k) {
        var reversed = spread === 1 && (k & 1) !== 0;
        var laid = reversed ? sorted.slice().reverse().map(function (s) { return { offset: 1 - s.offset, color: s.color }; }) : sorted;
        g.addColorStop((k - from) / periods, laid[0].color);
        laid.forEach(function (s) { g.addColorStop((k - from + s.offset) / periods, s.color); });
        g.addColorStop((k + 1 - from) / periods, laid[laid.length - 1].color);
      }
    },
    invert: function (m) {
      var det = m[0] * m[3] - m[1] * m[2];
      if (!det) return null;
      return new DOMMatrix([m[3] / det, -m[1] / det, -m[2] / det, m[0] / det,
                            (m[2] * m[5] - m[3] * m[4]) / det, (m[1] * m[4] - m[0] * m[5]) / det]);
    },

    gutter: 2,
    measuringContext: null,
    measuring: function () {
      if (!DP.measuringContext) DP.measuringContext = document.createElement('canvas').getContext('2d');
      return DP.measuringContext;
    },
    // Lines, metrics and box of a text field's text, with the context's font set for it. A box
    // width of 0 fits the box to the text; a box height of 0 fits it to the lines.
    layoutText: function (ctx, textPtr, familyPtr, stylePtr) {
      var T = DR.TextStyle, st = DP.record(stylePtr, T.length).slice();
      var size = st[T.size], boxWidth = st[T.box_width], boxHeight = st[T.box_height], gutter = DP.gutter;
      ctx.font = (st[T.italic] ? 'italic ' : '') + (st[T.bold] ? 'bold ' : '') + size + 'px "' + UTF8ToString(familyPtr) + '", sans-serif';
      if ('letterSpacing' in ctx) ctx.letterSpacing = st[T.letter_spacing] + 'px';
      ctx.textBaseline = 'alphabetic';
      ctx.textAlign = 'left';
      var probe = ctx.measureText('Mg');
      var ascent = probe.fontBoundingBoxAscent || size * 0.9, descent = probe.fontBoundingBoxDescent || size * 0.25;
      // As the desktop lays it out: wrapped only in a multiline field that wraps words, in a box.
      var wraps = st[T.multiline] && st[T.word_wrap] && boxWidth > 0;
      var texts = DP.lines(ctx, UTF8ToString(textPtr), wraps ? boxWidth - 2 * gutter : 0);
      var widest = 0;
      var lines = texts.map(function (text) {
        // The canvas spaces after every letter, the last too; the desktop's layout only between them.
        var width = ctx.measureText(text).width - (text.length > 0 && 'letterSpacing' in ctx ? st[T.letter_spacing] : 0);
        widest = Math.max(widest, width);
        return { text: text, width: width };
      });
      var lineHeight = ascent + descent + st[T.leading];
      return {
        style: st, lines: lines, ascent: ascent, lineHeight: lineHeight,
        width: boxWidth > 0 ? boxWidth : widest + 2 * gutter,
        height: boxHeight > 0 ? boxHeight : lines.length * lineHeight - st[T.leading] + 2 * gutter,
      };
    },
    // A line, with its marked characters (on a field of one line) in their own colour: each run
    // starts where the text before it ends, as the letters stand in one run.
    fillLine: function (ctx, text, x, y, st) {
      var T = DR.TextStyle;
      var begin = st ? Math.min(st[T.mark_begin], text.length) : 0, end = st ? Math.min(st[T.mark_end], text.length) : 0;
      if (!(end > begin)) { ctx.fillText(text, x, y); return; }
      var plain = ctx.fillStyle, before = text.substring(0, begin), marked = text.substring(begin, end);
      ctx.fillText(before, x, y);
      var at = x + ctx.measureText(before).width;
      ctx.fillStyle = DP.rgba(st[T.mark_r], st[T.mark_g], st[T.mark_b], st[T.mark_a]);
      ctx.fillText(marked, at, y);
      ctx.fillStyle = plain;
      ctx.fillText(text.substring(end), at + ctx.measureText(marked).width, y);
    },
    lines: function (ctx, text, wrapWidth) {
      var out = [];
      text.split(/\r\n|\r|\n/).forEach(function (paragraph) {
        if (!(wrapWidth > 0)) { out.push(paragraph); return; }
        var line = '';
        paragraph.split(' ').forEach(function (word) {
          var next = line ? line + ' ' + word : word;
          if (line && ctx.measureText(next).width > wrapWidth) { out.push(line); line = word; }
          else line = next;
        });
        out.push(line);
      });
      return out;
    },
  },

  dressup_raster_begin__deps: ['$DP'],
  dressup_raster_begin: function (width, height) {
    var t = DP.canvasLike(width, height);
    t.scale = 1;
    DP.targets.push(t);
  },
  // A finished raster stays on its canvas, under an id: the GPU compositor draws it from there
  // (DP.kept), and its pixels cross into the program only if it composites them itself.
  dressup_raster_keep__deps: ['$DP'],
  dressup_raster_keep: function () {
    var t = DP.targets.pop(), id = DP.nextKept++;
    DP.kept[id] = t;
    return id;
  },
  dressup_raster_read__deps: ['$DP'],
  dressup_raster_read: function (id, rgba) {
    var t = DP.kept[id];
    HEAPU8.set(t.ctx.getImageData(0, 0, t.canvas.width, t.canvas.height).data, rgba);
    if (window.dressupCompositor) window.dressupCompositor.stats.rasterReads++;
  },
  dressup_raster_opaque_runs__deps: ['$DP'],
  // Only the rows asked are read: a cover is asked about the rows of the tiles it might hide.
  dressup_raster_opaque_runs: function (id, firstRow, rows, runs) {
    var t = DP.kept[id], w = t.canvas.width, h = Math.max(0, Math.min(rows, t.canvas.height - firstRow));
    if (!(w > 0 && h > 0)) return;
    // R, G, B, A bytes read as words: a pixel is opaque when its top byte is 255.
    var d = new Uint32Array(t.ctx.getImageData(0, firstRow, w, h).data.buffer), at = runs >> 2;
    for (var y = 0; y < h; y++) {
      var first = 0, end = 0, row = y * w;
      for (var x = 0; x < w;) {
        if (d[row + x] < 0xFF000000) { x++; continue; }
        var start = x;
        while (x < w && d[row + x] >= 0xFF000000) x++;
        if (x - start > end - first) { first = start; end = x; }
      }
      HEAP32[at + 2 * y] = first;
      HEAP32[at + 2 * y + 1] = end;
    }
  },
  dressup_raster_release__deps: ['$DP'],
  dressup_raster_release: function (id) {
    var t = DP.kept[id];
    if (!t) return;
    delete DP.kept[id];
    // A large canvas is let go rather than pooled: its memory goes with it.
    if (t.canvas.width * t.canvas.height <= 512 * 512) DP.release(t);
    else t.canvas.width = t.canvas.height = 0;
  },

  dressup_raster_paint_kept__deps: ['$DP'],
  dressup_raster_paint_kept: function (into, id, values, alpha) {
    DP.paintInto(DP.kept[into], DP.kept[id].canvas, values, alpha);
  },
  dressup_raster_paint__deps: ['$DP'],
  dressup_raster_paint: function (into, rgba, width, height, values, alpha) {
    var t = DP.canvasLike(width, height);
    t.ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height), 0, 0);
    DP.paintInto(DP.kept[into], t.canvas, values, alpha);
    DP.release(t);
  },
  dressup_picture_begin__deps: ['$DP'],
  dressup_picture_begin: function (rgba, width, height) {
    var t = DP.canvasLike(width, height);
    t.ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height), 0, 0);
    DP.picture = t;
  },
  dressup_picture_draw_kept__deps: ['$DP'],
  dressup_picture_draw_kept: function (id, x, y, alpha) {
    var ctx = DP.picture.ctx;
    ctx.globalAlpha = alpha;
    ctx.drawImage(DP.kept[id].canvas, x, y);
  },
  dressup_picture_draw__deps: ['$DP'],
  dressup_picture_draw: function (rgba, width, height, x, y, alpha) {
    var t = DP.canvasLike(width, height);
    t.ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height), 0, 0);
    DP.picture.ctx.globalAlpha = alpha;
    DP.picture.ctx.drawImage(t.canvas, x, y);
    DP.release(t);
  },
  dressup_picture_begin_filled__deps: ['$DP'],
  dressup_picture_begin_filled: function (width, height, rgb) {
    var t = DP.canvasLike(width, height);
    t.ctx.fillStyle = '#' + (0x1000000 + (rgb & 0xFFFFFF)).toString(16).slice(1);
    t.ctx.fillRect(0, 0, width, height);
    DP.picture = t;
  },
  // The picture stays on its canvas, as a kept raster.
  dressup_picture_keep__deps: ['$DP'],
  dressup_picture_keep: function () {
    var t = DP.picture, id = DP.nextKept++;
    t.ctx.globalAlpha = 1;
    DP.kept[id] = t;
    DP.picture = null;
    return id;
  },
  dressup_picture_end__deps: ['$DP'],
  dressup_picture_end: function (rgba) {
    var t = DP.picture, w = t.canvas.width, h = t.canvas.height;
    HEAPU8.set(t.ctx.getImageData(0, 0, w, h).data, rgba);
    DP.picture = null;
    DP.release(t);
  },

  dressup_canvas_text_advance__deps: ['$DP'],
  dressup_canvas_text_advance: function (textPtr, familyPtr, valuesPtr) {
    var R = DR.TextRun, ctx = DP.top().ctx, v = DP.record(valuesPtr, R.length);
    ctx.save();
    ctx.font = DP.artFont(UTF8ToString(familyPtr), v[R.size], v[R.weight], v[R.italic]);
    var width = ctx.measureText(UTF8ToString(textPtr)).width;
    ctx.restore();
    return width;
  },
  dressup_canvas_text_item__deps: ['$DP'],
  dressup_canvas_text_item: function (matrix, textPtr, familyPtr, valuesPtr, fill, stroke, strokeStyle, opacity) {
    var R = DR.TextRun, t = DP.top(), ctx = t.ctx, v = DP.record(valuesPtr, R.length).slice();
    var text = UTF8ToString(textPtr), family = UTF8ToString(familyPtr);
    DP.setMatrix(t, matrix);
    ctx.font = DP.artFont(family, v[R.size], v[R.weight], v[R.italic]);
    ctx.textAlign = ['left', 'center', 'right'][v[R.anchor]] || 'left';
    ctx.textBaseline = 'alphabetic';
    var box = [v[R.box_x0], v[R.box_y0], v[R.box_x1], v[R.box_y1]];
    // A gradient under a matrix of its own paints through the text's coverage, on a layer.
    var painted = function (ptr, reach, draw) {
      var p = DP.paint(ctx, ptr, box, reach);
      if (!p.matrix) { draw(ctx, p.style); return; }
      var layer = DP.canvasLike(t.canvas.width, t.canvas.height), lc = layer.ctx;
      lc.setTransform(ctx.getTransform());
      lc.font = ctx.font; lc.textAlign = ctx.textAlign; lc.textBaseline = ctx.textBaseline;
      lc.lineWidth = ctx.lineWidth; lc.lineJoin = ctx.lineJoin; lc.lineCap = ctx.lineCap; lc.miterLimit = ctx.miterLimit;
      draw(lc, '#000');
      lc.globalCompositeOperation = 'source-in';
      lc.transform(p.matrix[0], p.matrix[1], p.matrix[2], p.matrix[3], p.matrix[4], p.matrix[5]);
      lc.fillStyle = p.style;
      lc.fillRect(-1e4, -1e4, 2e4, 2e4);
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.drawImage(layer.canvas, 0, 0);
      ctx.restore();
      DP.release(layer);
    };
    ctx.globalAlpha = opacity;
    if (fill) painted(fill, 0, function (c, style) { c.fillStyle = style; c.fillText(text, v[R.x], v[R.y]); });
    if (stroke) {
      var s = DP.strokeStyle(ctx, strokeStyle);
      painted(stroke, s.reach, function (c, style) {
        c.strokeStyle = style; c.setLineDash(ctx.getLineDash()); c.strokeText(text, v[R.x], v[R.y]);
      });
      ctx.setLineDash([]);
      ctx.lineDashOffset = 0;
    }
    ctx.globalAlpha = 1;
    ctx.textAlign = 'left';
  },

  dressup_canvas_image__deps: ['$DP'],
  dressup_canvas_image: function (matrix, rgba, width, height, wherePtr, opacity) {
    var I = DR.ImagePlace, t = DP.top(), ctx = t.ctx, w = DP.record(wherePtr, I.length).slice();
    var picture = DP.canvasLike(width, height);
    picture.ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4).slice(), width, height), 0, 0);
    DP.setMatrix(t, matrix);
    ctx.save();
    ctx.beginPath();
    ctx.rect(w[I.shown_x], w[I.shown_y], w[I.shown_width], w[I.shown_height]);
    ctx.clip();
    ctx.globalAlpha = opacity;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(picture.canvas, w[I.x], w[I.y], w[I.width], w[I.height]);
    ctx.restore();
    DP.release(picture);
  },

  dressup_canvas_tile_begin__deps: ['$DP'],
  dressup_canvas_tile_begin: function (width, height) {
    var t = DP.canvasLike(width, height);
    t.scale = 1;
    DP.targets.push(t);
  },
  dressup_canvas_tile_end__deps: ['$DP'],
  dressup_canvas_tile_end: function (alpha) {
    var t = DP.targets.pop();
    if (alpha < 1) {
      var faded = DP.canvasLike(t.canvas.width, t.canvas.height);
      faded.ctx.globalAlpha = alpha;
      faded.ctx.drawImage(t.canvas, 0, 0);
      DP.release(t);
      t = faded;
    }
    DP.tiles.push(t);
    return DP.tiles.length - 1;
  },
  dressup_canvas_tiles_release__deps: ['$DP'],
  dressup_canvas_tiles_release: function () {
    DP.tiles.forEach(DP.release);
    DP.tiles = [];
  },

  dressup_canvas_layer_begin__deps: ['$DP'],
  dressup_canvas_layer_begin: function () {
    var below = DP.top(), t = DP.canvasLike(below.canvas.width, below.canvas.height);
    t.scale = below.scale;
    DP.targets.push(t);
  },
  dressup_canvas_layer_end__deps: ['$DP'],
  dressup_canvas_layer_end: function (opacity) {
    var t = DP.targets.pop(), below = DP.top(), ctx = below.ctx;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = opacity;
    ctx.drawImage(t.canvas, 0, 0);
    ctx.restore();
    DP.release(t);
  },

  dressup_canvas_layer_size__deps: ['$DP'],
  dressup_canvas_layer_size: function (size) {
    var t = DP.top();
    HEAP32[size >> 2] = t.canvas.width;
    HEAP32[(size >> 2) + 1] = t.canvas.height;
  },
  dressup_canvas_layer_read__deps: ['$DP'],
  dressup_canvas_layer_read: function (rgba) {
    var t = DP.top();
    HEAPU8.set(t.ctx.getImageData(0, 0, t.canvas.width, t.canvas.height).data, rgba);
  },
  dressup_canvas_layer_write__deps: ['$DP'],
  dressup_canvas_layer_write: function (rgba) {
    var t = DP.top(), w = t.canvas.width, h = t.canvas.height, image = t.ctx.createImageData(w, h);
    image.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
    t.ctx.putImageData(image, 0, 0);
  },

  dressup_canvas_layer_end_as_luminance_mask__deps: ['$DP', 'dressup_canvas_layer_end_as_mask'],
  dressup_canvas_layer_end_as_luminance_mask: function () {
    var t = DP.top(), w = t.canvas.width, h = t.canvas.height;
    var image = t.ctx.getImageData(0, 0, w, h), d = image.data;
    for (var i = 0; i < d.length; i += 4) {
      var light = (0.2125 * d[i] + 0.7154 * d[i + 1] + 0.0721 * d[i + 2]) * d[i + 3] / 255;
      d[i] = d[i + 1] = d[i + 2] = 0;
      d[i + 3] = Math.min(255, Math.round(light));
    }
    t.ctx.putImageData(image, 0, 0);
    _dressup_canvas_layer_end_as_mask();
  },

  dressup_canvas_layer_end_as_mask__deps: ['$DP'],
  dressup_canvas_layer_end_as_mask: function () {
    var mask = DP.targets.pop(), ctx = DP.top().ctx;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalCompositeOperation = 'destination-in';
    ctx.drawImage(mask.canvas, 0, 0);
    ctx.restore();
    DP.release(mask);
  },

  dressup_canvas_item__deps: ['$DP'],
  dressup_canvas_item: function (matrix, verbs, verbCount, points, evenOdd, fill, stroke, strokeStyle, opacity) {
    var t = DP.top(), ctx = t.ctx;
    DP.setMatrix(t, matrix);
    var path = DP.path(verbs, verbCount, points), rule = evenOdd ? 'evenodd' : 'nonzero';
    // Only a reflecting or repeating gradient needs to know what the item covers.
    var box = DP.spreadOf(fill) || DP.spreadOf(stroke) ? DP.pathBox(verbs, verbCount, points) : null;
    ctx.globalAlpha = opacity;
    if (fill) {
      var p = DP.paint(ctx, fill, box, 0);
      ctx.fillStyle = p.style;
      if (!p.matrix) {
        ctx.fill(path, rule);
      } else {
        // Gradient space: the path's coverage, then the gradient painted under its own matrix.
        ctx.save();
        ctx.clip(path, rule);
        ctx.transform(p.matrix[0], p.matrix[1], p.matrix[2], p.matrix[3], p.matrix[4], p.matrix[5]);
        ctx.fillRect(-1e4, -1e4, 2e4, 2e4);
        ctx.restore();
      }
    }
    if (stroke) {
      var s = DP.strokeStyle(ctx, strokeStyle), dashes = s.dashes;
      var q = DP.paint(ctx, stroke, box, s.reach);
      ctx.strokeStyle = q.style;
      var inverse = q.matrix && DP.invert(q.matrix);
      if (!inverse) {
        ctx.stroke(path);
      } else {
        var inGradientSpace = new Path2D();
        inGradientSpace.addPath(path, inverse);
        ctx.save();
        ctx.transform(q.matrix[0], q.matrix[1], q.matrix[2], q.matrix[3], q.matrix[4], q.matrix[5]);
        var scale = 1 / Math.sqrt(Math.abs(q.matrix[0] * q.matrix[3] - q.matrix[1] * q.matrix[2]));
        ctx.lineWidth = s.width * scale;
        ctx.setLineDash(dashes.map(function (d) { return d * scale; }));
        ctx.lineDashOffset = s.dashOffset * scale;
        ctx.stroke(inGradientSpace);
        ctx.restore();
      }
      ctx.setLineDash([]);
      ctx.lineDashOffset = 0;
    }
    ctx.globalAlpha = 1;
  },

  dressup_canvas_text__deps: ['$DP'],
  dressup_canvas_text: function (matrix, textPtr, familyPtr, stylePtr) {
    var T = DR.TextStyle, t = DP.top(), ctx = t.ctx;
    DP.setMatrix(t, matrix);
    var layout = DP.layoutText(ctx, textPtr, familyPtr, stylePtr), st = layout.style;
    ctx.fillStyle = DP.rgba(st[T.r], st[T.g], st[T.b], st[T.a]);
    ctx.save();
    if (st[T.box_height] > 0) {
      ctx.beginPath();
      ctx.rect(0, 0, layout.width, layout.height);
      ctx.clip();
    }
    for (var i = 0; i < layout.lines.length; ++i) {
      var line = layout.lines[i], x = DP.gutter;
      var boxWidth = st[T.box_width], align = st[T.align];
      if (boxWidth > 0 && align === 1) x = (boxWidth - line.width) / 2;
      if (boxWidth > 0 && align === 2) x = boxWidth - DP.gutter - line.width;
      DP.fillLine(ctx, line.text, x, DP.gutter + layout.ascent + i * layout.lineHeight, layout.lines.length === 1 ? st : null);
    }
    ctx.restore();
    if ('letterSpacing' in ctx) ctx.letterSpacing = '0px';
  },
  dressup_canvas_text_box__deps: ['$DP'],
  dressup_canvas_text_box: function (textPtr, familyPtr, stylePtr, boxSize) {
    var layout = DP.layoutText(DP.measuring(), textPtr, familyPtr, stylePtr);
    HEAPF64[boxSize >> 3] = layout.width;
    HEAPF64[(boxSize >> 3) + 1] = layout.height;
  },

  // ---- the page's services
  dressup_page_console_line: function (line) { out(UTF8ToString(line)); },
  dressup_page_present: function () {
    return typeof window !== 'undefined' && !!window.dressupPage && !!window.dressupPage.canvas;
  },
  dressup_page_pixel_scale: function (stageWidth, stageHeight) {
    return window.dressupPage.pixelScale(stageWidth, stageHeight);
  },
  dressup_page_put: function (rgba, x, y, width, height, frameWidth, frameHeight) {
    window.dressupPage.put(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), x, y, width, height,
                           frameWidth, frameHeight);
  },
  dressup_page_gpu: function () {
    // 1: the list drawn with WebGL2; 2: the list drawn on the game's 2D canvas until the context is
    // made; 0: composited in wasm and put on the 2D canvas.
    var c = typeof window === 'object' && window.dressupCompositor;
    return !c ? 0 : c.active() ? 1 : c.drawsOnCanvas() ? 2 : 0;
  },
  dressup_page_composite__deps: ['$DP'],
  dressup_page_composite: function (words, count) {
    window.dressupCompositor.draw(HEAPF64.subarray(words >> 3, (words >> 3) + count), HEAPU8, DP.keptRaster);
  },
  dressup_page_set_cursor: function (hand, visible) { window.dressupPage.setCursor(!!hand, !!visible); },
  dressup_page_show_fatal: function (text) { window.dressupPage.showFatal(UTF8ToString(text)); },
  dressup_page_set_title: function (title) { document.title = UTF8ToString(title); },
  dressup_page_set_background: function (rgb) { window.dressupPage.setBackground(rgb); },
  dressup_page_start_audio: function (rate, channels) { window.dressupPage.startAudio(rate, channels); },
  dressup_page_frame: function (frames, drew) { window.dressupPage.frameDone(frames, !!drew); },
  dressup_page_open_url: function (url) { return window.dressupPage.openUrl(UTF8ToString(url)) ? 1 : 0; },
  dressup_page_post_form: function (request, url, body) {
    window.dressupPage.postForm(request, UTF8ToString(url), UTF8ToString(body));
  },
  dressup_page_save: function (bytes, length, name, mime) {
    return window.dressupPage.save(HEAPU8.slice(bytes, bytes + length), UTF8ToString(name), UTF8ToString(mime)) ? 1 : 0;
  },
  dressup_page_encodes_pictures: function () {
    var encoder = typeof window === 'object' && window.dressupPictureEncoder;
    return encoder && encoder.available() ? 1 : 0;
  },
  // The pixels are copied at once; the end is reported from the encoder's answer, frames later.
  dressup_page_save_picture: function (id, pixels, width, height, quality, name) {
    var fileName = UTF8ToString(name);
    function report(ok, text) { Module.ccall('dressup_on_picture_saved', null, ['number', 'boolean', 'string'], [id, ok, text]); }
    window.dressupPictureEncoder.encode(HEAPU8.slice(pixels, pixels + width * height * 4), width, height, quality)
      .then(function (blob) {
        if (window.dressupPage.save(blob, fileName, 'image/jpeg')) report(true, fileName);
        else report(false, 'the browser can neither download nor show the picture');
      }, function (e) { report(false, 'the browser could not encode the picture: ' + ((e && e.message) || e)); });
  },
  // The kept picture's canvas leaves the kept rasters for the encoder, which lets it go.
  dressup_page_save_kept_picture__deps: ['$DP'],
  dressup_page_save_kept_picture: function (id, kept, quality, name) {
    var fileName = UTF8ToString(name), t = DP.kept[kept];
    delete DP.kept[kept];
    function report(ok, text) { Module.ccall('dressup_on_picture_saved', null, ['number', 'boolean', 'string'], [id, ok, text]); }
    window.dressupPictureEncoder.encodeCanvas(t.canvas, quality)
      .then(function (blob) {
        if (window.dressupPage.save(blob, fileName, 'image/jpeg')) report(true, fileName);
        else report(false, 'the browser can neither download nor show the picture');
      }, function (e) { report(false, 'the browser could not encode the picture: ' + ((e && e.message) || e)); });
  },
  dressup_page_print: function (rgb, width, height) {
    return window.dressupPage.print(HEAPU8.slice(rgb, rgb + width * height * 3), width, height) ? 1 : 0;
  },
  $DPString: function (text) {
    var size = lengthBytesUTF8(text) + 1, ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },
  dressup_page_storage_get__deps: ['$DPString', 'malloc'],
  dressup_page_storage_get: function (key, error) {
    try {
      var value = window.localStorage.getItem(UTF8ToString(key));
      return value === null ? 0 : DPString(value);
    } catch (e) {
      HEAPU32[error >> 2] = DPString(String((e && e.message) || e));
      return 0;
    }
  },
  dressup_page_storage_set__deps: ['$DPString', 'malloc'],
  dressup_page_storage_set: function (key, value, error) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    } catch (e) {
      HEAPU32[error >> 2] = DPString(String((e && e.message) || e));
    }
  },
  dressup_page_arriving_files__deps: ['$DPString', 'malloc'],
  dressup_page_arriving_files: function () {
    return DPString(window.dressupPage.arrivingFiles().join('\n'));
  },
  // The page's own address, as the browser has it (without its fragment).
  dressup_page_address__deps: ['$DPString', 'malloc'],
  dressup_page_address: function () {
    return DPString(String(window.location.href).split('#')[0]);
  },
  dressup_page_content_bytes_loaded: function () {
    return typeof window !== 'undefined' && window.dressupPage ? window.dressupPage.contentBytes.loaded : 0;
  },
  dressup_page_content_bytes_total: function () {
    return typeof window !== 'undefined' && window.dressupPage ? window.dressupPage.contentBytes.total : 0;
  },
});
