#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "e2e/XvfbSession.h"

namespace {

int channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }

bool near(uint32_t a, uint32_t b, int tolerance = 12) {
  for (int s : {0, 8, 16}) {
    if (std::abs(channel(a, s) - channel(b, s)) > tolerance) return false;
  }
  return true;
}

}  // namespace

// The example library in a real window: the stage is scaled to the window and letterboxed.
TEST(DesktopWindow, ShowsTheStageLetterboxedInARealWindow) {
  e2e::XvfbSession x(1280, 1024);
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  std::string log = testing::TempDir() + "window.log";
  x.spawn({DRESSUP_BINARY, "--content", std::string(TEST_FIXTURES_DIR) + "/content/example", "--quit-after", "20"}, log);
  std::string window = x.waitForWindow("Dress Up", 10);
  ASSERT_FALSE(window.empty()) << "no window appeared";
  // Make the window 1000 x 500: the 800 x 600 stage is then drawn 666 x 500, centred.
  x.xdotool("windowmove " + window + " 0 0 windowsize " + window + " 1000 500");
  e2e::ScreenImage screen;
  bool seen = false;
  for (int attempt = 0; attempt < 40 && !seen; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    std::string error;
    ASSERT_TRUE(x.grab(screen, error)) << error;
    seen = near(screen.at(500, 100), 0x9FD6FF) && near(screen.at(100, 100), 0x000000);
  }
  EXPECT_TRUE(seen) << "sky at the centre and a black bar at the side; centre was " << std::hex << screen.at(500, 100)
                    << ", side was " << screen.at(100, 100);
}

#include <cstdlib>

#include "runtime/native/desktop/DesktopWindow.h"

// In the window itself: only frames whose painter reports a change are shown, and a change shows
// the new pixels of its region while the rest of the window keeps what it had.
TEST(DesktopWindow, ShowsOnlyFramesAndRegionsThatChanged) {
  e2e::XvfbSession x(640, 480);
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  setenv("DISPLAY", x.display().c_str(), 1);
  auto stage = runtime::Stage::create(400, 300, 60);
  int painted = 0;
  int change_at = 0;  // the frame that changes the square, once the window is on the screen
  auto painter = [&](runtime::Stage&, uint32_t* pixels, int w, int h, int stride, double) {
    ++painted;
    std::vector<runtime::desktop::PixelRect> dirty;
    auto fill = [&](int x0, int y0, int rw, int rh, uint32_t colour) {
      for (int y = y0; y < y0 + rh; ++y)
        for (int xx = x0; xx < x0 + rw; ++xx) pixels[static_cast<std::size_t>(y) * stride + xx] = colour;
      dirty.push_back({x0, y0, rw, rh});
    };
    if (painted == 1) fill(0, 0, w, h, 0xFF0000FFu);  // all blue
    if (painted == change_at) {
      fill(10, 10, 20, 20, 0xFFFF0000u);         // a red square, reported
      pixels[100 * stride + 100] = 0xFF00FF00u;  // a green pixel, not reported: must not show
    }
    return dirty;
  };
  runtime::desktop::DesktopWindow window(stage, "regions", painter);
  std::string error;
  ASSERT_TRUE(window.open(false, error)) << error;
  e2e::ScreenImage screen;
  std::string grab_error;
  bool grabbed = false;
  long presented = window.run([&] {
    if (!change_at) {
      if (painted > 0 && !x.xdotool("search --onlyvisible --name regions").empty()) change_at = painted + 10;
      return painted < 2000;
    }
    if (painted < change_at + 30) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    grabbed = x.grab(screen, grab_error);
    return false;
  });
  ASSERT_TRUE(grabbed) << grab_error;
  EXPECT_GE(painted, 40);
  EXPECT_LE(presented, 5) << "the first frame, the one change and what exposures ask for; not every one of "
                          << painted << " frames";
  std::string geometry = x.xdotool("search --name regions getwindowgeometry --shell");
  int wx = 0, wy = 0;
  if (auto at = geometry.find("X="); at != std::string::npos) std::sscanf(geometry.c_str() + at, "X=%d", &wx);
  if (auto at = geometry.find("Y="); at != std::string::npos) std::sscanf(geometry.c_str() + at, "Y=%d", &wy);
  EXPECT_TRUE(near(screen.at(wx + 20, wy + 20), 0xFF0000)) << std::hex << screen.at(wx + 20, wy + 20);
  EXPECT_TRUE(near(screen.at(wx + 50, wy + 50), 0x0000FF)) << std::hex << screen.at(wx + 50, wy + 50);
  EXPECT_TRUE(near(screen.at(wx + 100, wy + 100), 0x0000FF)) << "an unreported change stays off the screen";
}
