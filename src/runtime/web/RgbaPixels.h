#pragma once

#include <cstdint>
#include <vector>

#include "runtime/render/PixelRect.h"
#include "runtime/render/Raster.h"

namespace runtime::web {

// Between the renderer's rasters (premultiplied 0xAARRGGBB) and the straight R, G, B, A bytes
// of a canvas's ImageData.
class RgbaPixels {
 public:
  // The pixels of `area` (inside the raster's own grid) as RGBA rows of the area's width.
  static std::vector<uint8_t> fromRaster(const Raster& raster, const PixelRect& area);
  // A raster of `width` x `height` RGBA pixels, placed at (origin_x, origin_y).
  static Raster toRaster(const uint8_t* rgba, int width, int height, int origin_x, int origin_y);
};

}  // namespace runtime::web
