#pragma once

#include <cstdint>
#include <string>

#include "runtime/display/Stage.h"
#include "runtime/web/PagePacing.h"
#include "runtime/web/browser/CanvasPainter.h"

namespace runtime::web {

// The page's player: stage frames on requestAnimationFrame at the stage's rate (a hidden tab
// gets no repaints, so the game waits where it was), drawn on the page's canvas, with the
// page's pointer and keys turned into stage input as they come.
class WebFrameLoop {
 public:
  static void start(StagePtr stage);
  // The running loop; null before start and after stop.
  static WebFrameLoop* current();
  static void stop();

  // Pointer input in stage coordinates.
  enum class Pointer { Move = 0, Down = 1, Up = 2, Leave = 3 };
  void pointer(Pointer what, double x, double y);
  // Answers whether the engine knows the key (the page then keeps the browser from acting on it).
  bool key(bool down, const char* code, bool shift, bool caps_lock);
  // The canvas changed size: everything is drawn again.
  void resized() { painter_.invalidate(); }

 private:
  explicit WebFrameLoop(StagePtr stage) : stage_(std::move(stage)), pacing_(stage_->frameRate()) {}
  static int repaint(double now_ms, void* self);
  void runFrame();
  void updateCursor();

  StagePtr stage_;
  PagePacing pacing_;
  CanvasPainter painter_;
  double frames_ = 0;
  int cursor_ = -1;
  bool stopped_ = false;
};

}  // namespace runtime::web
