#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/geom/ColorTransform.h"
#include "runtime/platform/RasterImage.h"

namespace runtime {

// A premultiplied ARGB32 image (0xAARRGGBB per pixel, rows packed) and where its top-left
// pixel lies in the coordinates it was drawn for, so a raster of art can be placed again.
//
// Its pixels are here, or held by the backend that drew them (`image()`: the page's canvas
// bitmap), which shows them from there. Those are read over the first time the CPU needs them
// (a layer, a mask, compositing without the GPU) and then kept; writing to them lets go of the
// backend's copy, which no longer matches.
struct Raster {
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;

  Raster() = default;
  Raster(int w, int h, int origin_x = 0, int origin_y = 0)
      : width(w), height(h), originX(origin_x), originY(origin_y), pixels_(static_cast<size_t>(w) * h, 0) {}
  // Pixels the backend keeps.
  Raster(int w, int h, std::shared_ptr<const RasterImage> image, int origin_x, int origin_y)
      : width(w), height(h), originX(origin_x), originY(origin_y), image_(std::move(image)) {}

  // Takes another size and place, keeping its storage (a buffer used again and again); the
  // pixels are left as they happen to be.
  void reshape(int w, int h, int origin_x, int origin_y) {
    width = w;
    height = h;
    originX = origin_x;
    originY = origin_y;
    image_.reset();
    pixels_.resize(static_cast<size_t>(w) * h);
  }

  bool empty() const { return width <= 0 || height <= 0; }
  // What the pixels take, wherever they are kept.
  size_t byteSize() const { return empty() ? 0 : static_cast<size_t>(width) * height * sizeof(uint32_t); }
  int stride() const { return width * 4; }

  // The backend's pixels, if it keeps them; null when they are only here.
  const std::shared_ptr<const RasterImage>& image() const { return image_; }
  // Whether the pixels are here (never read over, or already read).
  bool resident() const { return !image_ || fetched_; }
  // The pixels, read over from the backend the first time.
  const std::vector<uint32_t>& pixels() const {
    if (!resident()) fetch();
    return pixels_;
  }
  // The pixels to write: the backend's copy is let go.
  std::vector<uint32_t>& pixels() {
    if (!resident()) fetch();
    image_.reset();
    return pixels_;
  }
  // Lets go of the pixels read over from the backend, which still has them (they are read again
  // if the CPU needs them again).
  void dropReadCopy() const {
    if (!image_ || !fetched_) return;
    std::vector<uint32_t>().swap(pixels_);
    fetched_ = false;
  }
  uint8_t* data() { return reinterpret_cast<uint8_t*>(pixels().data()); }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(pixels().data()); }

  // The pixel at raster column x, row y; transparent outside.
  uint32_t pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels()[static_cast<size_t>(y) * width + x];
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

 private:
  void fetch() const;

  std::shared_ptr<const RasterImage> image_;
  mutable std::vector<uint32_t> pixels_;
  mutable bool fetched_ = false;
};

}  // namespace runtime
