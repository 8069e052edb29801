/*
 * Shows a stage in an SDL window and feeds it the window's input. open() must succeed before
 * run(), whose loop handles events, ticks the stage, sets the cursor and presents. present() has
 * the painter draw into frame_ inside the letterbox margins, and show() copies the changed regions
 * to the window surface; pointer positions go back through the same geometry. full_redraw_ carries
 * a resize, expose or full-screen switch over to the next frame shown, and input_ms_ gathers event
 * time until a frame is recorded.
 */
#include "runtime/native/desktop/DesktopWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "runtime/native/desktop/KeyMapping.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/Cursor.h"

namespace runtime::desktop {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Pixels per stage unit, then the picture's top left corner and size within the output.
struct Letterbox {
  double scale;
  int x, y, w, h;
};

// The smaller ratio fits the whole stage, and what is left over becomes equal margins. An output
// of 1000 x 600 and a stage of 400 x 300 give min(2.5, 2) = 2, so a picture of 800 x 600 at x =
// 100, y = 0. Adding 0.5 rounds the size to the nearest pixel. Neither stage side may be zero.
Letterbox letterbox(int out_w, int out_h, double stage_w, double stage_h) {
  double scale = std::min(out_w / stage_w, out_h / stage_h);
  int w = static_cast<int>(stage_w * scale + 0.5), h = static_cast<int>(stage_h * scale + 0.5);
  return {scale, (out_w - w) / 2, (out_h - h) / 2, w, h};
}

}  // namespace

// Looks only at the environment, where an empty variable counts as unset; nothing is connected to,
// so open() can still fail after a true.
bool DesktopWindow::displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

DesktopWindow::DesktopWindow(StagePtr stage, std::string title, FramePainter painter)
    : stage_(std::move(stage)), title_(std::move(title)), painter_(std::move(painter)) {}

// The window and cursors go before the video subsystem they belong to is shut down. The pointers
// are still null for whatever open() did not get to.
DesktopWindow::~DesktopWindow() {
  if (window_) SDL_DestroyWindow(window_);
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Result<void> DesktopWindow::open(bool fullscreen) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return Failure{std::string("cannot open the display: ") + SDL_GetError()};
  }
  // The frame is drawn at the window's size already; a plain surface (shared memory on X11) then
  // sends only the changed regions, where a GPU path would upload and present the whole window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  WindowExtent::listenToTheWindowSystem();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(stage_->stageWidth()), static_cast<int>(stage_->stageHeight()), flags);
  if (!window_) {
    return Failure{std::string("cannot open a window: ") + SDL_GetError()};
  }
  // Asked for here so that a window without a surface fails with a message; present() would just
  // return without drawing.
  if (!SDL_GetWindowSurface(window_)) {
    return Failure{std::string("cannot draw in the window: ") + SDL_GetError()};
  }
  // Event handling and present() use the extent without a null check, so it has to exist before
  // open() reports success.
  extent_ = std::make_unique<WindowExtent>(window_);
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  return {};
}

void DesktopWindow::replaceStage(const StagePtr& stage) {
  if (stage && stage != stage_) stage_ = stage;
}

// Undoes the letterbox: with a 1000 x 600 window and a 400 x 300 stage, window point (300, 200)
// becomes ((300 - 100) / 2, (200 - 0) / 2) = (100, 100). Points on the margins are not clamped:
// they come out negative or beyond the stage's size.
void DesktopWindow::windowToStage(double wx, double wy, int win_w, int win_h, double stage_w, double stage_h,
                                  double& sx, double& sy) {
  Letterbox box = letterbox(win_w, win_h, stage_w, stage_h);
  sx = (wx - box.x) / box.scale;
  sy = (wy - box.y) / box.scale;
}

void DesktopWindow::toggleFullscreen() {
  bool is_full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, is_full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  full_redraw_ = true;
}

bool DesktopWindow::handleEvents() {
  const auto started = SteadyClock::now();
  const bool open = handleQueuedEvents();
  // Added up rather than set, as run() may handle events several times before the next tick.
  input_ms_ += std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count();
  return open;
}

bool DesktopWindow::handleQueuedEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A size change shows in the frame buffer's size: the next frame is then drawn whole.
    extent_->observe(e);
    switch (e.type) {
      // Returns at once, leaving later events in the queue; run() then ends without another tick.
      case SDL_QUIT: return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) stage_->pointerLeave();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) full_redraw_ = true;
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // The position goes to the stage before the button does, so a press or release acts at its
        // own place even if no motion event came first.
        mapPointer(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x, e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) stage_->pointerDown();
        if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) stage_->pointerUp();
        break;
      }
      case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        Uint16 mod = e.key.keysym.mod;
        // The key-down of these shortcuts does not reach the stage, and a key held down toggles
        // only once.
        if (k == SDLK_F11 || (k == SDLK_RETURN && (mod & KMOD_ALT))) {
          if (!e.key.repeat) toggleFullscreen();
          break;
        }
        uint32_t code = 0, chr = 0;
        // Keys that mapKey refuses are dropped. Repeats of a held key are passed on as further
        // keyDown calls.
        if (mapKey(k, mod & KMOD_SHIFT, mod & KMOD_CAPS, code, chr)) stage_->keyDown(code, chr, mod & KMOD_SHIFT);
        break;
      }
      case SDL_KEYUP: {
        uint32_t code = 0, chr = 0;
        Uint16 mod = e.key.keysym.mod;
        if (mapKey(e.key.keysym.sym, mod & KMOD_SHIFT, mod & KMOD_CAPS, code, chr)) stage_->keyUp(code, chr, mod & KMOD_SHIFT);
        break;
      }
      default: break;
    }
  }
  return true;
}

void DesktopWindow::mapPointer(int window_x, int window_y) {
  // Pointer positions come in window units, which can differ from the surface's pixels on
  // high-density displays, so the drawable size would not do here.
  const WindowSize area = extent_->pointerArea();
  double sx = 0, sy = 0;
  windowToStage(window_x, window_y, area.w, area.h, stage_->stageWidth(), stage_->stageHeight(), sx, sy);
  stage_->pointerMove(sx, sy);
}

void DesktopWindow::ensureFrame(int w, int h) {
  // The buffer must keep its pixels between frames of one size, because the painter reports only
  // what changed since its last call.
  if (w == frame_w_ && h == frame_h_) return;
  frame_w_ = w;
  frame_h_ = h;
  // Opaque black, which remains as the margins: the painter is handed only the picture's
  // rectangle.
  frame_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF000000u);
  full_redraw_ = true;
}

void DesktopWindow::present() {
  // Asked for every frame: a resize replaces the surface.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // Leaving early, here or for an empty size, does not clear full_redraw_, so a whole redraw that
  // is due waits for a frame that can be shown.
  if (!surface) return;
  const WindowSize shown = extent_->drawable(*surface);
  if (shown.w <= 0 || shown.h <= 0) return;
  const int w = shown.w, h = shown.h;
  ensureFrame(w, h);
  Letterbox box = letterbox(w, h, stage_->stageWidth(), stage_->stageHeight());
  // The picture's first pixel: with w = 1000, box.x = 100 and box.y = 0 it is pixel 100. The
  // stride passed on is the buffer's full width w, so each row steps over the margins.
  uint32_t* origin = frame_.data() + static_cast<std::size_t>(box.y) * w + box.x;
  std::vector<PixelRect> dirty = painter_(*stage_, origin, box.w, box.h, w, box.scale);
  // The whole buffer takes the place of the painter's regions, which brings the margins to the
  // screen too. Otherwise the regions, given relative to the picture, are moved by the margins.
  if (full_redraw_) {
    dirty.assign(1, PixelRect{0, 0, w, h});
  } else {
    for (PixelRect& r : dirty) {
      r.x += box.x;
      r.y += box.y;
    }
  }
  full_redraw_ = false;
  if (dirty.empty()) return;
  show(surface, dirty);
  ++presented_;
}

void DesktopWindow::show(SDL_Surface* surface, const std::vector<PixelRect>& regions) {
  std::vector<SDL_Rect> rects;
  rects.reserve(regions.size());
  // Both formats hold red, green and blue in the same bits as the ARGB buffer, so rows can be
  // copied unchanged; other formats are converted.
  const bool same_layout = surface->format->BytesPerPixel == 4 &&
                           (surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (const PixelRect& r : regions) {
    // Clipped to the surface and the frame buffer, whose sizes can differ. A region with x = -5
    // and w = 20 starts at 0 and is at most 15 wide.
    SDL_Rect rect{std::max(0, r.x), std::max(0, r.y), 0, 0};
    rect.w = std::min({r.x + r.w, surface->w, frame_w_}) - rect.x;
    rect.h = std::min({r.y + r.h, surface->h, frame_h_}) - rect.y;
    if (rect.w <= 0 || rect.h <= 0) continue;
    const uint32_t* from = frame_.data() + static_cast<std::size_t>(rect.y) * frame_w_ + rect.x;
    auto* to = static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(rect.y) * surface->pitch +
               rect.x * surface->format->BytesPerPixel;
    if (same_layout) {
      for (int y = 0; y < rect.h; ++y)
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * surface->pitch, from + static_cast<std::ptrdiff_t>(y) * frame_w_,
                    static_cast<std::size_t>(rect.w) * 4);
    } else {
      SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_ARGB8888, from, frame_w_ * 4, surface->format->format, to,
                        surface->pitch);
    }
    rects.push_back(rect);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void DesktopWindow::updateCursor() {
  bool hand = Cursor::showsHand(stage_->wantsHandCursor());
  // The cursor is set only on a change; hand_shown_ starts false, so the first hand is a change.
  if (hand != hand_shown_) {
    SDL_SetCursor(hand ? hand_ : arrow_);
    hand_shown_ = hand;
  }
  SDL_ShowCursor(stage_->pointerVisible() ? SDL_ENABLE : SDL_DISABLE);
}

long DesktopWindow::run(const std::function<bool()>& keep_running) {
  const auto period = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / stage_->frameRate()));
  auto next = SteadyClock::now();
  // Asked on each pass, also after waking for input, so more often than once a frame.
  while (keep_running()) {
    auto now = SteadyClock::now();
    if (now < next) {
      // Cut to whole milliseconds: with less than one left this is 0, and the loop goes round
      // without waiting until the frame is due.
      int wait_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count());
      // Waits for input or the next frame; the event stays queued, so input keeps its order.
      if (wait_ms > 0) SDL_WaitEventTimeout(nullptr, wait_ms);
      if (!handleEvents()) break;
      continue;
    }
    if (!handleEvents()) break;
    const auto started = SteadyClock::now();
    stage_->tick();
    const auto ticked = SteadyClock::now();
    updateCursor();
    present();
    // Input handled since the frame before counts to this frame's tick.
    stats_.record(input_ms_ + std::chrono::duration<double, std::milli>(ticked - started).count(),
                  std::chrono::duration<double, std::milli>(SteadyClock::now() - ticked).count());
    input_ms_ = 0;
    // Counted from the due time and not from now, so a frame 5 ms late does not push back the ones
    // after it. With a 40 ms period, the schedule restarts from now only when the new due time is
    // already more than 40 ms past.
    next += period;
    // Frames that fall behind are dropped, never run faster to catch up.
    if (SteadyClock::now() - next > period) next = SteadyClock::now() + period;
  }
  return presented_;
}

}  // namespace runtime::desktop
