#include "runtime/render/TextRowPlacer.h"

namespace runtime {

// The row's whole advance: its runs' widths and the shifts between them.
double TextRowPlacer::rowWidth(size_t first) const {
  double width = advance_(*items_[first].text);
  for (size_t i = first + 1; i < items_.size() && items_[i].text && items_[i].text->follows; ++i)
    width += items_[i].text->x + advance_(*items_[i].text);
  return width;
}

TextRun TextRowPlacer::placed(size_t index) {
  TextRun run = *items_[index].text;
  if (run.follows) {
    pen_x_ += run.x;
    pen_y_ += run.y;
  } else {
    bool row = index + 1 < items_.size() && items_[index + 1].text && items_[index + 1].text->follows;
    // A lone run keeps its anchor for the painter to apply; a row is anchored here, as one.
    if (!row) return run;
    double width = run.anchor == TextAnchor::Start ? 0 : rowWidth(index);
    pen_x_ = run.anchor == TextAnchor::Middle ? run.x - width / 2 : run.anchor == TextAnchor::End ? run.x - width : run.x;
    pen_y_ = run.y;
  }
  run.x = pen_x_;
  run.y = pen_y_;
  run.anchor = TextAnchor::Start;
  run.follows = false;
  pen_x_ += advance_(run);
  return run;
}

}  // namespace runtime
