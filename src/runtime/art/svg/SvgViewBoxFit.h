#pragma once

#include <string_view>

#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"

namespace runtime {

// A viewBox fitted onto a viewport as a preserveAspectRatio value says: "none", or an alignment
// (xMinYMin ... xMaxYMax, xMidYMid when empty) with "meet" (the default) or "slice". Throws
// SvgSyntaxError for another value.
class SvgViewBoxFit {
 public:
  // The viewBox's coordinates onto a viewport of w x h at the origin.
  static Matrix fit(std::string_view value, const Rectangle& view_box, double w, double h);
};

}  // namespace runtime
