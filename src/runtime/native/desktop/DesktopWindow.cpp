#include "runtime/native/desktop/DesktopWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "runtime/native/desktop/KeyMapping.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/Cursor.h"

namespace runtime::desktop {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Letterbox {
  double scale;
  int x, y, w, h;
};

Letterbox letterbox(int out_w, int out_h, double stage_w, double stage_h) {
  double scale = std::min(out_w / stage_w, out_h / stage_h);
  int w = static_cast<int>(stage_w * scale + 0.5), h = static_cast<int>(stage_h * scale + 0.5);
  return {scale, (out_w - w) / 2, (out_h - h) / 2, w, h};
}

}  // namespace

bool DesktopWindow::displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

DesktopWindow::DesktopWindow(StagePtr stage, std::string title, FramePainter painter)
    : stage_(std::move(stage)), title_(std::move(title)), painter_(std::move(painter)) {}

DesktopWindow::~DesktopWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool DesktopWindow::open(bool fullscreen, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open the display: ") + SDL_GetError();
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(stage_->stageWidth()), static_cast<int>(stage_->stageHeight()), flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  return true;
}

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
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) stage_->pointerLeave();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) full_redraw_ = true;
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        double sx = 0, sy = 0;
        windowToStage(mx, my, w, h, stage_->stageWidth(), stage_->stageHeight(), sx, sy);
        stage_->pointerMove(sx, sy);
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) stage_->pointerDown();
        if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) stage_->pointerUp();
        break;
      }
      case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        Uint16 mod = e.key.keysym.mod;
        if (k == SDLK_F11 || (k == SDLK_RETURN && (mod & KMOD_ALT))) {
          if (!e.key.repeat) toggleFullscreen();
          break;
        }
        uint32_t code = 0, chr = 0;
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

void DesktopWindow::ensureTexture(int w, int h) {
  if (texture_ && w == tex_w_ && h == tex_h_) return;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  tex_w_ = w;
  tex_h_ = h;
  frame_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF000000u);
  full_redraw_ = true;
}

void DesktopWindow::present() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return;
  ensureTexture(w, h);
  Letterbox box = letterbox(w, h, stage_->stageWidth(), stage_->stageHeight());
  uint32_t* origin = frame_.data() + static_cast<std::size_t>(box.y) * w + box.x;
  std::vector<PixelRect> dirty = painter_(*stage_, origin, box.w, box.h, w, box.scale);
  if (full_redraw_) {
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), w * 4);
  } else {
    if (dirty.empty()) return;
    for (const PixelRect& r : dirty) {
      SDL_Rect rect{r.x + box.x, r.y + box.y, r.w, r.h};
      SDL_UpdateTexture(texture_, &rect, frame_.data() + static_cast<std::size_t>(rect.y) * w + rect.x, w * 4);
    }
  }
  full_redraw_ = false;
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  ++presented_;
}

void DesktopWindow::updateCursor() {
  bool hand = Cursor::showsHand(stage_->wantsHandCursor());
  if (hand != hand_shown_) {
    SDL_SetCursor(hand ? hand_ : arrow_);
    hand_shown_ = hand;
  }
  SDL_ShowCursor(stage_->pointerVisible() ? SDL_ENABLE : SDL_DISABLE);
}

long DesktopWindow::run(const std::function<bool()>& keep_running) {
  const auto period = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / stage_->frameRate()));
  auto next = SteadyClock::now();
  while (keep_running()) {
    auto now = SteadyClock::now();
    if (now < next) {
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
    stats_.record(std::chrono::duration<double, std::milli>(ticked - started).count(),
                  std::chrono::duration<double, std::milli>(SteadyClock::now() - ticked).count());
    next += period;
    // Frames that fall behind are dropped, never run faster to catch up.
    if (SteadyClock::now() - next > period) next = SteadyClock::now() + period;
  }
  return presented_;
}

}  // namespace runtime::desktop
