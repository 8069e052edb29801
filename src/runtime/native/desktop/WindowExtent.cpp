/*
 * Keeps a window's real size on X11: the constructor asks the server once, and observe() must then
 * be given the polled events to follow later changes. drawable() and pointerArea() answer from
 * that size, or from SDL's while x11_window_ is 0.
 */
#include "runtime/native/desktop/WindowExtent.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>

namespace runtime::desktop {

void WindowExtent::listenToTheWindowSystem() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

WindowExtent::WindowExtent(SDL_Window* window) : window_(window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version before filling the struct, so it has to be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return;
  // Set only once the size is known; the returns above leave it 0, which selects SDL's sizes.
  x11_window_ = info.info.x11.window;
  real_ = {attributes.width, attributes.height};
#endif
}

bool WindowExtent::observe(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || !x11_window_ || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != ConfigureNotify || x.xconfigure.window != x11_window_) return false;
  // Moving a window also sends configure notices, so an unchanged size is not reported.
  if (x.xconfigure.width == real_.w && x.xconfigure.height == real_.h) return false;
  real_ = {x.xconfigure.width, x.xconfigure.height};
  return true;
#else
  (void)event;
  return false;
#endif
}

WindowSize WindowExtent::drawable(const SDL_Surface& surface) const {
  if (!fromWindowSystem()) return {surface.w, surface.h};
  // X11 windows are sized in pixels, so the real size is the drawable size.
  return {std::min(real_.w, surface.w), std::min(real_.h, surface.h)};
}

WindowSize WindowExtent::pointerArea() const {
  if (fromWindowSystem()) return real_;
  WindowSize size;
  SDL_GetWindowSize(window_, &size.w, &size.h);
  return size;
}

}  // namespace runtime::desktop
