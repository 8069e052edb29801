#pragma once

#include <vector>

namespace runtime {

enum class LineJoin { Miter, Round, Bevel };
enum class LineCap { Butt, Round, Square };

struct StrokeStyle {
  double width = 1;
  LineJoin join = LineJoin::Miter;
  LineCap cap = LineCap::Butt;
  double miterLimit = 4;
  // Lengths of dashes and gaps in turn, repeated along the outline (an even count; empty: solid),
  // and how far into that pattern the outline starts.
  std::vector<double> dashes;
  double dashOffset = 0;
  bool operator==(const StrokeStyle&) const = default;
};

}  // namespace runtime
