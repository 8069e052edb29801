#pragma once

#include <vector>

#include "runtime/art/Paint.h"
#include "runtime/geom/ColorTransform.h"

namespace runtime::web {

// A paint as the page's canvas calls read it, colours already through the colour transform:
// kind (0 solid, 1 linear, 2 radial, 3 pattern: x1 is then the slot of its drawn tile and the
// matrix takes the tile's pixels to the path's coordinates, both set by the backend), spread (0 pad, 1 reflect, 2 repeat), r, g, b, a,
// x1, y1, x2, y2, cx, cy, r, fx, fy, the gradient matrix (6), the stop count, then per stop
// offset, r, g, b, a.
class CanvasPaint {
 public:
  static std::vector<double> encode(const Paint& paint, const ColorTransform& ct);
};

}  // namespace runtime::web
