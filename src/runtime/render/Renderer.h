#pragma once

#include <vector>

#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/render/Raster.h"

namespace runtime {

class BitmapData;
class DisplayObject;
class Stage;

// Draws the display tree. The native implementation keeps rasters of what it drew and
// composites only what changed; a browser implementation can draw to a canvas instead.
class Renderer {
 public:
  virtual ~Renderer() = default;

  // Brings the stage image up to date.
  virtual void render(const Stage& stage) = 0;
  // The stage image (premultiplied ARGB32, stage size).
  virtual const Raster& frame() const = 0;
  // The stage areas the last render changed, in whole pixels; empty when nothing changed.
  virtual const std::vector<Rectangle>& changedRegions() const = 0;
  // Draws `source` and its subtree into the bitmap under `m`; the source's own transform,
  // colour transform, filters and mask are left out, as they are the caller's to give.
  virtual void drawToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& m, const ColorTransform* ct,
                            bool smoothing) = 0;
};

}  // namespace runtime
