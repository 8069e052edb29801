#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/art/Path.h"
#include "runtime/art/svg/SvgElementStyle.h"
#include "runtime/art/svg/SvgXml.h"

namespace runtime {

// Cuts the characters of a <text> and its <tspan>s into rows and runs: every character with an
// absolute x starts a row (anchored there); the others follow the character before, shifted by
// their dx and dy, a new run wherever the style's element or a shift changes. Positions are given
// as lists, one value a character, going on through the elements inside. The painter lays out
// each row's runs one after another, as it alone knows their widths.
class SvgTextRows {
 public:
  struct Positions {
    std::vector<double> x, y, dx, dy;
  };
  // A piece of text of one style.
  struct Run {
    const XmlNode* owner = nullptr;
    ElementStyle style;
    bool preserve = false;
    std::string text;
    bool follows = false;
    double x = 0, y = 0;  // where the row starts, or the shift from where the run before ends
  };
  // Takes each row when it is complete: its runs (trailing spaces trimmed) and the box all their glyphs lie in.
  using RowDone = std::function<void(const std::vector<Run>& runs, const Path& box)>;

  explicit SvgTextRows(RowDone done) : done_(std::move(done)) {}

  // An element's positions, for its characters and those of the elements inside, until left.
  void enter(Positions positions);
  void leave();
  void add(const XmlNode* owner, std::string_view raw, const ElementStyle& style, bool preserve);
  // Ends the last row.
  void finish();

 private:
  struct Cursor {
    Positions positions;
    size_t next = 0;
  };
  std::optional<double> nextOf(std::vector<double> Positions::*list) const;
  std::string drawnText(std::string_view raw, bool preserve);
  static Path rowBox(const std::vector<Run>& runs);

  RowDone done_;
  std::vector<Cursor> cursors_;  // of the elements around the text, innermost last
  std::vector<Run> row_;
  double baseline_ = 0;      // the pen's y, for an absolute y alone
  bool space_before_ = true;  // white space collapses across the whole element
};

}  // namespace runtime
