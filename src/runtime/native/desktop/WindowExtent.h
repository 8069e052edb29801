#pragma once

union SDL_Event;
struct SDL_Surface;
struct SDL_Window;

namespace runtime::desktop {

struct WindowSize {
  int w = 0, h = 0;
};

// The size a window really has on the screen. On X11 SDL takes a full-screen request as granted:
// it reports the display's size at once (also where no window manager grants it) and keeps that
// size after switching back, and its surface follows that size, not the window's. There the size
// comes from the X server itself: asked once, then followed through its configure notices. Other
// video drivers hear the size from their compositor, so SDL's own is the real one.
class WindowExtent {
 public:
  // Start before the window is created, so that no notice about it is missed.
  static void listenToTheWindowSystem();

  explicit WindowExtent(SDL_Window* window);

  // Follows a notice about this window among the events; true when the size changed.
  bool observe(const SDL_Event& event);
  // The pixels that show: the window's size, within the surface drawn on.
  WindowSize drawable(const SDL_Surface& surface) const;
  // The size pointer positions are given in.
  WindowSize pointerArea() const;
  // Whether the size comes from the X server rather than from SDL.
  bool fromWindowSystem() const { return x11_window_ != 0; }

 private:
  SDL_Window* window_;
  unsigned long x11_window_ = 0;
  WindowSize real_;
};

}  // namespace runtime::desktop
