/*
 * Value type for how an outline is stroked; ShapeItem treats a width of zero as no stroke.
 */
#pragma once

namespace runtime {

enum class LineJoin { Miter, Round, Bevel };
enum class LineCap { Butt, Round, Square };

struct StrokeStyle {
  double width = 1;
  LineJoin join = LineJoin::Miter;
  LineCap cap = LineCap::Butt;
  double miterLimit = 4;
  bool operator==(const StrokeStyle&) const = default;
};

}  // namespace runtime
