#pragma once

#include <cstdint>
#include <vector>

#include "runtime/render/PixelRect.h"

namespace runtime {

// A plane of whole-number sums (alpha values 0-255 to begin with) and the part of it that may
// hold anything but `background` (the rest of the plane holds that value).
struct SumPlane {
  int width = 0;
  int height = 0;
  std::vector<int64_t> values;
  PixelRect live;

  SumPlane(int w, int h, int64_t background)
      : width(w), height(h), values(static_cast<size_t>(w) * h, background), live{0, 0, 0, 0} {}
  int64_t* row(int y) { return values.data() + static_cast<size_t>(y) * width; }
  const int64_t* row(int y) const { return values.data() + static_cast<size_t>(y) * width; }
};

// Box blur of alpha in exact sums: each pass adds the 2r + 1 values around a place (none beyond
// the plane's edges) and divides by nothing, so a value after all passes is the weighted sum of
// the alpha around it and the divisor is the same everywhere. Whole numbers make the order of
// the passes free and the sums over zeros exactly zero: across passes run only on the rows that
// hold anything, and every pass only over what can be non-zero, growing by its radius. Outside
// the live part the plane must be 0, unless the live part is the whole plane.
class AlphaBlur {
 public:
  // Whether `passes` passes of these radii keep every sum of 8-bit values within int64.
  static bool fits(int radius_x, int radius_y, int passes);
  // What every value of the plane is to be divided by after blur().
  static double divisor(int radius_x, int radius_y, int passes);
  static void blur(SumPlane& plane, int radius_x, int radius_y, int passes);

 private:
  static void across(SumPlane& plane, int radius, int passes);
  static void down(SumPlane& plane, int radius);
};

}  // namespace runtime
