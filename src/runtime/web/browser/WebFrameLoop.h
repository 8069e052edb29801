#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/Stage.h"
#include "runtime/render/RetainedRenderer.h"
#include "runtime/web/PageDrawList.h"
#include "runtime/web/PagePacing.h"

namespace runtime::web {

// The page's player: stage frames on requestAnimationFrame at the stage's rate (a hidden tab
// gets no repaints, so the game waits where it was), rendered by the retained renderer at the
// canvas's pixel scale, of which only the changed regions go to the canvas; the page's pointer
// and keys become stage input as they come.
class WebFrameLoop {
 public:
  static void start(StagePtr stage, std::shared_ptr<RasterBackend> backend);
  // The running loop; null before start and after stop.
  static WebFrameLoop* current();
  static void stop();

  // Pointer input in stage coordinates.
  enum class Pointer { Move = 0, Down = 1, Up = 2, Leave = 3 };
  void pointer(Pointer what, double x, double y);
  // Answers whether the engine knows the key (the page then keeps the browser from acting on it).
  bool key(bool down, const char* code, bool shift, bool caps_lock);
  // Stage point at the centre of the topmost visible node of that name (what a script's
  // `click NAME` presses), as two doubles that stay until the next call; null when there is none.
  const double* locate(const std::string& name);
  // For a page that reloads on a content change (web/watch): the screen on show (a number, 0 for
  // none), and the screen a new start goes back to once its game is there.
  double screen() const;
  void goToScreen(double screen);
  // The canvas changed size: everything is drawn again.
  void resized() { renderer_.invalidateAll(); }

 private:
  WebFrameLoop(StagePtr stage, std::shared_ptr<RasterBackend> backend);
  static int repaint(double now_ms, void* self);
  void runFrame();
  void updateCursor();
  void continueToScreen();
  // Renders the frame and puts its changed regions on the canvas; answers whether any changed.
  bool present();
  // Composites the changed regions here, a band at a time, and puts their pixels on the 2D canvas.
  void putBands();

  StagePtr stage_;
  PagePacing pacing_;
  RetainedRenderer renderer_;
  // A band of a changed region, composited and on its way to the canvas; kept, since a heap
  // that grows never shrinks.
  Raster band_;
  // With the page's GPU the changed regions go to it as draws; gpu_ is whether the last frame did,
  // mode_ how the page drew it (dressup_page_gpu).
  PageDrawList draws_;
  bool gpu_ = false;
  int mode_ = 0;
  double frames_ = 0;
  int cursor_ = -1;
  Value return_screen_;
  int return_frames_left_ = 0;
  bool stopped_ = false;
  double located_[2] = {0, 0};
};

}  // namespace runtime::web
