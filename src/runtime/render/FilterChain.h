#pragma once

#include <vector>

#include "runtime/art/ArtFilter.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/render/FilterImage.h"

namespace runtime {

// Runs a layer's filter over its pixels, the same on every backend. `to_pixels` maps the art's
// units to the image's pixels (its linear part scales deviations and shifts); flood colours go
// through `ct` as the layer's paints do. Each step works in its own colour space (sRGB or linear
// light); the result is sRGB again.
class FilterChain {
 public:
  static FilterImage apply(const ArtFilter& filter, const FilterImage& source, const Matrix& to_pixels,
                           const ColorTransform& ct);

  // The steps themselves, on premultiplied pixels of one colour space.
  static FilterImage blur(const FilterImage& in, double deviation_x, double deviation_y);
  static FilterImage offset(const FilterImage& in, int dx, int dy);
  static FilterImage composite(const FilterImage& a, const FilterImage& b, const FilterStep& step);
  static FilterImage merge(const std::vector<const FilterImage*>& layers, int width, int height);
  static FilterImage colorMatrix(const FilterImage& in, const FilterStep& step);
  static FilterImage alphaOf(const FilterImage& in);
  // Between sRGB values and linear light, of premultiplied pixels.
  static FilterImage linearized(const FilterImage& in);
  static FilterImage delinearized(const FilterImage& in);

 private:
  struct Result {
    FilterImage image;
    bool linear = false;
  };
  static FilterImage runStep(const FilterStep& step, std::vector<const FilterImage*> inputs, int width, int height,
                             const Matrix& to_pixels, const ColorTransform& ct);
};

}  // namespace runtime
