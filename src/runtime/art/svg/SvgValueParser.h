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
  // A number, with an absolute unit converted to pixels at 96 per inch ("12", "-1.5e2", "3px",
  // "10mm", "1in", "12pt", "1pc", "2cm").
  static double number(std::string_view text);
  // A number or a percentage; a percentage is answered as a fraction with `is_percent` set.
  static double numberOrPercent(std::string_view text, bool& is_percent);
  // "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", rgb() and rgba() (numbers or percentages), hsl() and
  // hsla(), "transparent" or any CSS colour name.
  static Color color(std::string_view text);
  // A transform list: matrix, translate, scale, rotate, skewX, skewY.
  static Matrix transform(std::string_view text);
  // The points of a polyline or polygon (an even count of numbers).
  static std::vector<Point> points(std::string_view text);
  // The items of a list separated by commas or white space ("5, 2 1px"), as text.
  static std::vector<std::string> listItems(std::string_view text);
  // The numbers of a list such as a viewBox.
  static std::vector<double> numberList(std::string_view text);
  // The declarations of a style attribute ("fill:#fff; stroke : none"), in order.
  static std::vector<std::pair<std::string, std::string>> style(std::string_view text);

  static std::string_view trim(std::string_view text);
};

}  // namespace runtime
