#pragma once

#include <vector>

#include "runtime/art/Paint.h"
#include "runtime/geom/ColorTransform.h"

namespace runtime::web {

// A paint as the page's canvas calls read it (the Paint record of records/records.json, then its
// stops), colours already through the colour transform.
class CanvasPaint {
 public:
  static std::vector<double> encode(const Paint& paint, const ColorTransform& ct);
  // A pattern's paint pointed at its drawn tile: the page's slot, and the matrix from the tile's
  // pixels to the path's coordinates.
  static void setTile(std::vector<double>& encoded, int slot, const Matrix& tile_to_user);

 private:
  static void setGradientMatrix(std::vector<double>& encoded, const Matrix& m);
};

}  // namespace runtime::web
