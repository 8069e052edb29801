#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Result.h"
#include "runtime/display/Stage.h"
#include "runtime/host/FrameStats.h"
#include "runtime/native/desktop/WindowExtent.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Cursor;

namespace runtime::desktop {

// A pixel rectangle of the window's frame buffer.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Draws the stage into a frame buffer of `width` x `height` pixels (ARGB32, premultiplied) at
// `scale` pixels per stage unit, and tells which regions changed since the last call.
using FramePainter =
    std::function<std::vector<PixelRect>(Stage& stage, uint32_t* pixels, int width, int height, int stride, double scale)>;

// The desktop player: a resizable window that shows the stage scaled to fit and letterboxed,
// paces frames at the stage frame rate on a steady clock, and turns window input into stage input.
// The stage is drawn at the window's own size into a frame buffer, and only the regions that
// changed go to the window's surface and on to the screen: a frame without change shows nothing.
// Picture and pointer follow the size the window really has (WindowExtent), which is not always the
// size SDL reports after a full-screen switch.
class DesktopWindow {
 public:
  // Whether a display can be opened here.
  static bool displayAvailable();

  DesktopWindow(StagePtr stage, std::string title, FramePainter painter);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Opens the window, or says why not.
  Result<void> open(bool fullscreen);
  // Runs until the window is closed or `keep_running` says stop; returns the frames presented.
  long run(const std::function<bool()>& keep_running);
  void toggleFullscreen();
  // Shows and feeds another stage from the next frame on (the same when null or unchanged).
  void replaceStage(const StagePtr& stage);
  // The cost of every frame: its tick (with the input handled since the frame before), and
  // drawing and showing it.
  const FrameStats& frameStats() const { return stats_; }

  // Letterbox geometry: stage point of a window point.
  static void windowToStage(double wx, double wy, int win_w, int win_h, double stage_w, double stage_h, double& sx,
                            double& sy);

 private:
  // Handles the queued input and window events, timed; false when the window was closed.
  bool handleEvents();
  bool handleQueuedEvents();
  void present();
  void ensureFrame(int w, int h);
  void mapPointer(int window_x, int window_y);
  // Copies the regions of the frame buffer to the window surface and shows them.
  void show(SDL_Surface* surface, const std::vector<PixelRect>& regions);
  void updateCursor();

  StagePtr stage_;
  std::string title_;
  FramePainter painter_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowExtent> extent_;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  bool hand_shown_ = false;
  int frame_w_ = 0, frame_h_ = 0;
  std::vector<uint32_t> frame_;
  bool full_redraw_ = true;
  // Frames that showed something.
  long presented_ = 0;
  FrameStats stats_;
  double input_ms_ = 0;
};

}  // namespace runtime::desktop
