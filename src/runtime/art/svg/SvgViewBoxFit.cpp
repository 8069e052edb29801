/*
 * Builds the scale and translation that carry viewBox coordinates onto a viewport. The value is
 * split into words and checked, then "none" stretches each axis on its own, while an alignment
 * gives one uniform scale and a share of the leftover space per axis.
 */
#include "runtime/art/svg/SvgViewBoxFit.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "runtime/art/svg/SvgSyntaxError.h"
#include "runtime/art/svg/SvgValueParser.h"

namespace runtime {

Matrix SvgViewBoxFit::fit(std::string_view value, const Rectangle& vb, double w, double h) {
  std::vector<std::string> words = SvgValueParser::listItems(value);
  std::string align = words.empty() ? "xMidYMid" : words[0];
  if (words.size() > 2 || (words.size() == 2 && words[1] != "slice" && words[1] != "meet"))
    throw SvgSyntaxError("expected an alignment and meet or slice, found '" + std::string(value) + "'");
  bool slice = words.size() == 2 && words[1] == "slice";
  double sx = w / vb.width, sy = h / vb.height;
  if (align == "none") return Matrix{sx, 0, 0, sy, -vb.x * sx, -vb.y * sy};
  static const std::set<std::string> aligns = {"xMinYMin", "xMidYMin", "xMaxYMin", "xMinYMid", "xMidYMid",
                                               "xMaxYMid", "xMinYMax", "xMidYMax", "xMaxYMax"};
  if (!aligns.count(align)) throw SvgSyntaxError("unknown alignment '" + align + "'");
  double s = slice ? std::max(sx, sy) : std::min(sx, sy);
  auto share = [](const std::string& part) { return part == "Min" ? 0.0 : part == "Mid" ? 0.5 : 1.0; };
  // Both substrings pick "Min", "Mid" or "Max" out of a name like xMidYMid. A 100 x 50 viewBox in
  // 200 x 200 with "meet" has s = 2 and 100 left over in y, so YMid gives ty = 50; with "slice" s
  // = 4, and tx = -100 crops both sides evenly.
  double tx = (w - vb.width * s) * share(align.substr(1, 3)), ty = (h - vb.height * s) * share(align.substr(5, 3));
  return Matrix{s, 0, 0, s, tx - vb.x * s, ty - vb.y * s};
}

}  // namespace runtime
