#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"

namespace runtime {

// What a cached raster was drawn from: the kind of content, a value naming the content
// exactly (an art's serial, a hash of a text and its format, ...), the linear part of the
// transform it was drawn under and its colour transform. Translation is never part of it:
// a raster moves with its node.
struct RasterKey {
  enum class Kind : uint8_t { Art, Text, Bitmap, Layer };

  Kind kind = Kind::Art;
  uint64_t content = 0;
  int64_t a = 0, b = 0, c = 0, d = 0;  // quantised linear transform
  ColorTransform color;
  // Which part of the content the raster holds (a hash of its crop window); 0 for all of it.
  // Apart from the content itself, so that a node whose window changes is still the same art.
  uint64_t part = 0;

  bool operator==(const RasterKey&) const = default;

  // Steps of 1/4096 absorb rounding noise; a real change of scale or angle is far larger.
  static int64_t quantise(double v) { return static_cast<int64_t>(std::llround(v * 4096.0)); }
  static RasterKey of(Kind kind, uint64_t content, const Matrix& m, const ColorTransform& ct) {
    return {kind, content, quantise(m.a), quantise(m.b), quantise(m.c), quantise(m.d), ct};
  }

  static uint64_t mix(uint64_t h, uint64_t v) {
    // 64-bit hash combine (from splitmix64).
    v += 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
    return h ^ (v ^ (v >> 31));
  }
  static uint64_t mixDouble(uint64_t h, double v) { return mix(h, static_cast<uint64_t>(quantise(v))); }

  size_t hash() const {
    uint64_t h = mix(mix(static_cast<uint64_t>(kind), content), part);
    for (int64_t v : {a, b, c, d}) h = mix(h, static_cast<uint64_t>(v));
    for (double v : {color.redMultiplier, color.greenMultiplier, color.blueMultiplier, color.alphaMultiplier,
                     color.redOffset, color.greenOffset, color.blueOffset, color.alphaOffset})
      h = mixDouble(h, v);
    return static_cast<size_t>(h);
  }
};

struct RasterKeyHash {
  size_t operator()(const RasterKey& k) const { return k.hash(); }
};

}  // namespace runtime
