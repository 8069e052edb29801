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
