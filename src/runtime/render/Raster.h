#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/geom/ColorTransform.h"

namespace runtime {

// A premultiplied ARGB32 image (0xAARRGGBB per pixel, rows packed) and where its top-left
// pixel lies in the coordinates it was drawn for, so a raster of art can be placed again.
struct Raster {
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;
  std::vector<uint32_t> pixels;

  Raster() = default;
  Raster(int w, int h, int origin_x = 0, int origin_y = 0)
      : width(w), height(h), originX(origin_x), originY(origin_y), pixels(static_cast<size_t>(w) * h, 0) {}

  // Takes another size and place, keeping its storage (a buffer used again and again); the
  // pixels are left as they happen to be.
  void reshape(int w, int h, int origin_x, int origin_y) {
    width = w;
    height = h;
    originX = origin_x;
    originY = origin_y;
    pixels.resize(static_cast<size_t>(w) * h);
  }

  bool empty() const { return width <= 0 || height <= 0; }
  size_t byteSize() const { return pixels.size() * sizeof(uint32_t); }
  int stride() const { return width * 4; }
  uint8_t* data() { return reinterpret_cast<uint8_t*>(pixels.data()); }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(pixels.data()); }

  // The pixel at raster column x, row y; transparent outside.
  uint32_t pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * width + x];
  }
  // The pixel covering point (x, y) of the drawing coordinates.
  uint32_t pixelAt(int x, int y) const { return pixel(x - originX, y - originY); }

  static uint8_t alphaOf(uint32_t p) { return static_cast<uint8_t>(p >> 24); }
  // From straight 0xAARRGGBB pixels (as bitmaps keep them), through a colour transform.
  static Raster fromStraight(const std::vector<uint32_t>& argb, int width, int height, const ColorTransform& ct = {});
  // Back to straight 0xAARRGGBB pixels.
  std::vector<uint32_t> toStraight() const;
  // The straight (unpremultiplied) 0xRRGGBB of a pixel; 0 for a transparent one.
  static uint32_t straightRgb(uint32_t p);
};

}  // namespace runtime
