#include "runtime/web/PagePacing.h"

namespace runtime::web {

namespace {
// Repaints come at the display's rate with a little jitter: one that comes a hair early runs
// the frame instead of waiting a whole repaint more.
constexpr double kEarlyMs = 2;
}  // namespace

bool PagePacing::frameDue(double now_ms) {
  if (next_ < 0) next_ = now_ms;
  if (now_ms + kEarlyMs < next_) return false;
  next_ += period_;
  if (now_ms - next_ > period_) next_ = now_ms + period_;
  return true;
}

}  // namespace runtime::web
