#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// A screen grabbed from the X server (xwd), as 0xRRGGBB pixels.
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// How much longer than usual a wait for a window may take: a sanitized program starts and draws
// several times slower, and the waits end as soon as what they wait for is there.
double waitFactor();

// A private X server (Xvfb) for one test: programs started through it open their windows there,
// and real X input is sent with xdotool.
class XvfbSession {
 public:
  XvfbSession(int width = 1280, int height = 1024);
  ~XvfbSession();
  bool ready() const { return pid_ > 0; }
  const std::string& display() const { return display_; }

  // Starts a program in the background on this display; answers its pid.
  int spawn(const std::vector<std::string>& argv, const std::string& log_file);
  // Starts a small window manager (evilwm, which grants full screen) and waits until it manages
  // the screen; false if it did not within `seconds`.
  bool startWindowManager(double seconds);
  // Runs xdotool with these arguments and answers its standard output.
  std::string xdotool(const std::string& args) const;
  // Waits until a window with this name exists; answers its id ("" on time-out).
  std::string waitForWindow(const std::string& name, double seconds) const;
  bool grab(ScreenImage& image, std::string& error) const;
  static bool readXwd(const std::string& path, ScreenImage& image, std::string& error);

 private:
  std::string display_;
  int pid_ = -1;
  std::vector<int> children_;
};

}  // namespace e2e
