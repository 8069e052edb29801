#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/art/Color.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"

namespace runtime {

// Parsers for the attribute values of the SVG subset the art is drawn in. Each throws
// SvgSyntaxError with a message saying what was expected.
class SvgValueParser {
 public:
  // A plain number ("12", "-1.5e2", "3px").
  static double number(std::string_view text);
  // A number or a percentage; a percentage is answered as a fraction with `is_percent` set.
  static double numberOrPercent(std::string_view text, bool& is_percent);
  // "#rgb", "#rrggbb", "rgb(r, g, b)" (numbers or percentages) or a basic colour name.
  static Color color(std::string_view text);
  // A transform list: matrix, translate, scale, rotate, skewX, skewY.
  static Matrix transform(std::string_view text);
  // The points of a polyline or polygon (an even count of numbers).
  static std::vector<Point> points(std::string_view text);
  // The numbers of a list such as a viewBox.
  static std::vector<double> numberList(std::string_view text);
  // The declarations of a style attribute ("fill:#fff; stroke : none"), in order.
  static std::vector<std::pair<std::string, std::string>> style(std::string_view text);

  static std::string_view trim(std::string_view text);
};

}  // namespace runtime
