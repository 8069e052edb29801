#pragma once

#include <cstddef>
#include <vector>

namespace runtime {

// A plane of coverage values (0 to 1) with rows, and the number of rows, padded to a whole
// number of lanes, so that the blur can run along many rows or down many columns at once.
struct CoveragePlane {
  static constexpr int kLanes = 8;

  int width = 0;
  int height = 0;
  int stride = 0;  // floats a row, a multiple of kLanes
  std::vector<float> values;

  CoveragePlane() = default;
  CoveragePlane(int w, int h, float fill)
      : width(w), height(h), stride(padded(w)), values(static_cast<size_t>(stride) * padded(h), fill) {}

  float* row(int y) { return values.data() + static_cast<size_t>(y) * stride; }
  const float* row(int y) const { return values.data() + static_cast<size_t>(y) * stride; }
  static int padded(int n) { return (n + kLanes - 1) / kLanes * kLanes; }
};

// Box blur with running sums, `passes` times across then down, each axis by its own radius
// (values beyond the edges count as 0). Every column and row gets the very additions, in the
// same order, that a pass along it alone would make, so the result does not depend on how
// many lines are blurred side by side.
class BoxBlur {
 public:
  static void apply(CoveragePlane& plane, int radius_x, int radius_y, int passes);

 private:
  static void down(CoveragePlane& plane, int radius, std::vector<float>& ring);
  static void across(CoveragePlane& plane, int first, int radius, std::vector<float>& scratch);
};

}  // namespace runtime
