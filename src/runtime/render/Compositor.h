#pragma once

#include <cstdint>

#include "runtime/geom/Matrix.h"
#include "runtime/render/PixelRect.h"
#include "runtime/render/Raster.h"

namespace runtime {

// Porter-Duff compositing of premultiplied ARGB32 rasters in plain C++. Positions and clips
// are in the drawing coordinates of the target (its origin is where its top-left pixel lies).
// Channel arithmetic rounds as pixman does (x * y / 255 rounded to nearest), so results
// match what cairo composites.
class Compositor {
 public:
  // Sets every pixel of `area` to `argb` (premultiplied).
  static void fill(Raster& target, const PixelRect& area, uint32_t argb);
  // `source` over `target` with its top-left pixel at (x, y), its alpha scaled by `alpha`.
  static void over(Raster& target, const Raster& source, int x, int y, double alpha, const PixelRect& clip);
  // Keeps of `target` only what `coverage` covers (both placed by their origins).
  static void destIn(Raster& target, const Raster& coverage);
  // `source` over `target` under `m`, which maps the source's pixel grid (0..width, 0..height)
  // to the target's drawing coordinates; bilinear filtered when `smoothing`, else nearest.
  static void overTransformed(Raster& target, const Raster& source, const Matrix& m, double alpha, bool smoothing,
                              const PixelRect& clip);

  // The 8-bit factor cairo uses for an alpha in [0, 1].
  static uint32_t alphaByte(double alpha);
  // Per channel x * k / 255, rounded as pixman does; k in [0, 255].
  static uint32_t scaled(uint32_t p, uint32_t k);
  // Premultiplied source over destination.
  static uint32_t over(uint32_t src, uint32_t dst);
  // Where a raster lies in its target's drawing coordinates.
  static PixelRect extentOf(const Raster& raster) {
    return {raster.originX, raster.originY, raster.originX + raster.width, raster.originY + raster.height};
  }
};

}  // namespace runtime
