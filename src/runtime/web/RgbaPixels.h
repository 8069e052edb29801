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
  // The pixels of `area` (inside the raster's own grid) as RGBA rows of the area's width, into
  // `out` (resized to fit; empty when the area is outside the raster).
  static void fromRaster(const Raster& raster, const PixelRect& area, std::vector<uint8_t>& out);
  // A raster whose pixel words hold RGBA bytes (as a canvas wrote them there) turned into the
  // renderer's pixels in place, so reading a canvas back needs no second buffer.
  static void rgbaToPixelsInPlace(Raster& raster);
  // `area` cut into bands of whole rows of at most `max_pixels` each (at least one row), so a
  // full-frame change goes to the canvas through a small buffer: wasm memory never shrinks.
  static std::vector<PixelRect> bands(const PixelRect& area, int max_pixels);
};

}  // namespace runtime::web
