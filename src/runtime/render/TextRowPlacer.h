#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "runtime/art/ShapeItem.h"
#include "runtime/art/TextRun.h"

namespace runtime {

// Lays out rows of text runs for a painter: a row is a run and the runs that follow it (the
// items right after it), anchored together by its first run's anchor, each run starting where the
// one before ends plus its shift. The painter gives the width its font machinery measures.
class TextRowPlacer {
 public:
  using Advance = std::function<double(const TextRun&)>;

  TextRowPlacer(const std::vector<ShapeItem>& items, Advance advance) : items_(items), advance_(std::move(advance)) {}

  // The run of item `index` where it is drawn: its own baseline point, anchored at its start.
  // Items are asked in order, as a painter draws them.
  TextRun placed(size_t index);

 private:
  double rowWidth(size_t first) const;

  const std::vector<ShapeItem>& items_;
  Advance advance_;
  double pen_x_ = 0, pen_y_ = 0;
};

}  // namespace runtime
