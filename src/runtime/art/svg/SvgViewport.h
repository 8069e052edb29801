#pragma once

#include <cmath>

namespace runtime {

// The size of the document's viewport, which percentages of lengths are of: its width along x,
// its height along y, and their mean square along neither (stroke widths, dashes).
struct SvgViewport {
  enum class Axis { X, Y, Diagonal };

  double width = 0;
  double height = 0;

  double length(Axis axis) const {
    if (axis == Axis::X) return width;
    if (axis == Axis::Y) return height;
    return std::sqrt((width * width + height * height) / 2);
  }
};

}  // namespace runtime
