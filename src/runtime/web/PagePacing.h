#pragma once

namespace runtime::web {

// When the next stage frame is due, on the page's animation-frame clock (milliseconds). The
// page repaints faster than most stages play; a frame runs at the first repaint at or after its
// time. Frames that fall behind (a slow machine, a tab that was hidden) are dropped, never run
// in a burst to catch up.
class PagePacing {
 public:
  explicit PagePacing(double frame_rate) : period_(1000.0 / frame_rate) {}

  // Whether a frame runs at this repaint; if so the next one is scheduled.
  bool frameDue(double now_ms);

 private:
  double period_;
  double next_ = -1;
};

}  // namespace runtime::web
