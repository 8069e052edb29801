#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/render/PixelRect.h"
#include "runtime/render/Raster.h"

namespace runtime::web {

// Between the renderer's rasters (premultiplied 0xAARRGGBB) and the straight R, G, B, A bytes
// of a canvas's ImageData.
class RgbaPixels {
 public:
  // The raster's pixels turned into straight RGBA bytes in place (what a canvas's ImageData
  // takes), so a band of the picture goes to the canvas with no second buffer.
  static void pixelsToRgbaInPlace(Raster& raster);
  // A raster whose pixel words hold RGBA bytes (as a canvas wrote them there) turned into the
  // renderer's pixels in place, so reading a canvas back needs no second buffer.
  static void rgbaToPixelsInPlace(Raster& raster);
  static void rgbaToPixelsInPlace(uint32_t* words, size_t count);
  // `area` cut into bands of whole rows of at most `max_pixels` each (at least one row), so a
  // full-frame change goes to the canvas through a small buffer: wasm memory never shrinks.
  static std::vector<PixelRect> bands(const PixelRect& area, int max_pixels);
};

}  // namespace runtime::web
