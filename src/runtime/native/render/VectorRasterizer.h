#pragma once

#include "runtime/art/VectorArt.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/render/PixelRect.h"
#include "runtime/render/Raster.h"

namespace runtime {

// Draws vector art into a raster just large enough for it under a transform. The raster's
// origin is the whole-pixel position of its top-left corner in the transformed coordinates.
class VectorRasterizer {
 public:
  static Raster rasterize(const VectorArt& art, const Matrix& m, const ColorTransform& ct);
  // The part of that raster inside `window`, drawn alone (the art may be far larger).
  static Raster rasterizeWithin(const VectorArt& art, const Matrix& m, const ColorTransform& ct,
                                const PixelRect& window);
  // The whole-pixel area the art covers under `m` (with a pixel of room for smoothing).
  static Rectangle pixelBounds(const VectorArt& art, const Matrix& m);
};

}  // namespace runtime
