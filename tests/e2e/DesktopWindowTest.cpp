#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <tuple>
#include <utility>

#include "e2e/XvfbSession.h"
#include "runtime/art/VectorArt.h"
#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/native/desktop/DesktopWindow.h"

namespace {

int channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }

bool near(uint32_t a, uint32_t b, int tolerance = 12) {
  for (int s : {0, 8, 16}) {
    if (std::abs(channel(a, s) - channel(b, s)) > tolerance) return false;
  }
  return true;
}

// Where a window is on the screen and its size, as the X server has it.
struct WindowBox {
  int x = 0, y = 0, w = 0, h = 0;
};

WindowBox windowBox(const e2e::XvfbSession& x, const std::string& window) {
  std::string geometry = x.xdotool("getwindowgeometry --shell " + window);
  WindowBox box;
  for (auto [key, value] : {std::pair{"X=", &box.x}, {"Y=", &box.y}, {"WIDTH=", &box.w}, {"HEIGHT=", &box.h}}) {
    if (auto at = geometry.find(key); at != std::string::npos) *value = std::atoi(geometry.c_str() + at + std::strlen(key));
  }
  return box;
}

// Grabs the screen until `shows` holds for it; false after about six seconds.
bool grabUntil(const e2e::XvfbSession& x, e2e::ScreenImage& screen, const std::function<bool()>& shows) {
  for (int attempt = 0; attempt < 40 * e2e::waitFactor(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    std::string error;
    if (x.grab(screen, error) && shows()) return true;
  }
  return false;
}

}  // namespace

// The example library in a real window: the stage is scaled to the window and letterboxed, also
// after full-screen switches that no window manager grants (the window keeps its size).
TEST(DesktopWindow, ShowsTheStageLetterboxedInARealWindow) {
  e2e::XvfbSession x(1280, 1024);
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  std::string log = testing::TempDir() + "window.log";
  x.spawn({DRESSUP_BINARY, "--content", std::string(TEST_FIXTURES_DIR) + "/content/example", "--quit-after", "30"}, log);
  std::string window = x.waitForWindow("Dress Up", 10);
  ASSERT_FALSE(window.empty()) << "no window appeared";
  // Make the window 1000 x 500: the 800 x 600 stage is then drawn 666 x 500, centred.
  x.xdotool("windowmove " + window + " 0 0 windowsize " + window + " 1000 500");
  e2e::ScreenImage screen;
  auto letterboxed = [&] { return near(screen.at(500, 100), 0x9FD6FF) && near(screen.at(100, 100), 0x000000); };
  EXPECT_TRUE(grabUntil(x, screen, letterboxed))
      << "sky at the centre and a black bar at the side; centre was " << std::hex << screen.at(500, 100)
      << ", side was " << screen.at(100, 100);
  // Without a window manager the keys go to the window under the pointer.
  x.xdotool("mousemove 500 250");
  for (const char* keys : {"F11", "alt+Return", "F11"}) {
    x.xdotool(std::string("key ") + keys);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Fitted to the display's 1280 x 1024 instead, the stage would cover the side.
    EXPECT_TRUE(grabUntil(x, screen, letterboxed))
        << "after " << keys << ": centre " << std::hex << screen.at(500, 100) << ", side " << screen.at(100, 100);
    EXPECT_NE(x.xdotool("getwindowgeometry " + window).find("1000x500"), std::string::npos) << "the window kept its size";
  }
}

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
  runtime::Result<void> opened = window.open(false);
  ASSERT_TRUE(opened) << opened.reason();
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
  const WindowBox box = windowBox(x, x.xdotool("search --name regions"));
  const int wx = box.x, wy = box.y;
  EXPECT_TRUE(near(screen.at(wx + 20, wy + 20), 0xFF0000)) << std::hex << screen.at(wx + 20, wy + 20);
  EXPECT_TRUE(near(screen.at(wx + 50, wy + 50), 0x0000FF)) << std::hex << screen.at(wx + 50, wy + 50);
  EXPECT_TRUE(near(screen.at(wx + 100, wy + 100), 0x0000FF)) << "an unreported change stays off the screen";
}

namespace {

std::shared_ptr<const runtime::VectorArt> square(double size) {
  runtime::ShapeItem item;
  item.path.addRect(0, 0, size, size);
  item.fill = runtime::Paint::solid(runtime::Color::fromRgb(0xFF0000));
  return runtime::VectorArt::make({item});
}

// Paints the stage blue and the button's square red, at the scale it is asked for.
std::vector<runtime::desktop::PixelRect> paintStageAndButton(uint32_t* pixels, int w, int h, int stride, double scale,
                                                             double bx, double by, double size) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool in_button = x >= bx * scale && x < (bx + size) * scale && y >= by * scale && y < (by + size) * scale;
      pixels[static_cast<std::size_t>(y) * stride + x] = in_button ? 0xFFFF0000u : 0xFF0000FFu;
    }
  }
  return {{0, 0, w, h}};
}

// How a window is started, what is pressed then, and the size the window must end at.
struct SwitchCase {
  const char* name;
  bool window_manager;
  bool starts_full_screen;
  const char* keys;  // none: the window is left as it opened (400 x 300, or the screen's size)
  int end_w, end_h;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class FullScreenSwitch : public testing::TestWithParam<SwitchCase> {};

}  // namespace

// Full-screen switches, granted by a window manager or (without one) only reported by SDL: the
// picture is letterboxed in the size the window really has and a press at the button's middle
// reaches the button.
TEST_P(FullScreenSwitch, PictureAndPointerFollowTheWindowsRealSize) {
  const SwitchCase& c = GetParam();
  e2e::XvfbSession x(1280, 900);
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  if (c.window_manager) {
    // A generous wait: on a loaded machine the manager can take many seconds to announce itself.
    ASSERT_TRUE(x.startWindowManager(30)) << "evilwm did not start (./dev installs it)";
  }
  setenv("DISPLAY", x.display().c_str(), 1);
  auto stage = runtime::Stage::create(400, 300, 30);
  auto button = runtime::make<runtime::DisplayContainer>();
  button->addChild(std::make_shared<runtime::Shape>(square(100)));
  button->setPosition(150, 100);
  stage->addChild(button);
  int presses = 0;
  button->addEventListener(runtime::MouseEvent::MOUSE_DOWN, runtime::fn([&presses] { ++presses; }));
  runtime::desktop::DesktopWindow window(stage, "switch", [](runtime::Stage&, uint32_t* pixels, int w, int h, int stride, double scale) {
    return paintStageAndButton(pixels, w, h, stride, scale, 150, 100, 100);
  });
  runtime::Result<void> opened = window.open(c.starts_full_screen);
  ASSERT_TRUE(opened) << opened.reason();

  std::atomic<bool> done{false};
  bool shown = false;
  WindowBox box;
  int press_x = 0, press_y = 0;
  e2e::ScreenImage screen;
  std::thread player([&] {
    auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    std::string id = x.waitForWindow("switch", 10);
    // 600 x 240 letterboxes the 400 x 300 stage at 0.8 between bars.
    if (c.keys) x.xdotool("windowmove " + id + " 0 0 windowsize " + id + " 600 240");
    pause(300);
    box = windowBox(x, id);
    // Keys go to the window under the pointer (no window manager) or to the one it focuses.
    x.xdotool("mousemove " + std::to_string(box.x + box.w / 2) + " " + std::to_string(box.y + box.h / 2));
    pause(200);
    if (c.keys) x.xdotool(std::string("key --delay 300 ") + c.keys);
    // A window manager switches when it gets to it.
    for (int wait = 0; wait < 40 && (box.w != c.end_w || box.h != c.end_h); ++wait) {
      pause(150);
      box = windowBox(x, id);
    }
    const double scale = std::min(box.w / 400.0, box.h / 300.0);
    const int left = box.x + (box.w - int(400 * scale + 0.5)) / 2, top = box.y + (box.h - int(300 * scale + 0.5)) / 2;
    auto onScreen = [&](double sx, double sy) { return std::pair{left + int(sx * scale), top + int(sy * scale)}; };
    std::tie(press_x, press_y) = onScreen(200, 150);  // the button's middle
    const auto beside = onScreen(145, 150);            // the stage left of it
    x.xdotool("mousemove " + std::to_string(press_x) + " " + std::to_string(press_y));
    shown = grabUntil(x, screen, [&] {
      return near(screen.at(press_x, press_y), 0xFF0000) && near(screen.at(beside.first, beside.second), 0x0000FF) &&
             (left - box.x < 4 || near(screen.at((box.x + left) / 2, press_y), 0x000000));
    });
    x.xdotool("click 1");
    pause(500);
    done = true;
  });
  window.run([&] { return !done; });
  player.join();
  EXPECT_EQ(box.w, c.end_w);
  EXPECT_EQ(box.h, c.end_h);
  EXPECT_TRUE(shown) << "the letterboxed button in the " << box.w << " x " << box.h << " window; at its middle ("
                     << press_x << ", " << press_y << ") " << std::hex << screen.at(press_x, press_y);
  EXPECT_EQ(presses, 1) << "the press at the button's middle";
  EXPECT_NEAR(stage->mouseX(), 200, 2);
  EXPECT_NEAR(stage->mouseY(), 150, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FullScreenSwitch,
    testing::Values(SwitchCase{"F11", false, false, "F11", 600, 240}, SwitchCase{"F11_twice", false, false, "F11 F11", 600, 240},
                    SwitchCase{"AltEnter", false, false, "alt+Return", 600, 240},
                    SwitchCase{"F11_AltEnter_F11", false, false, "F11 alt+Return F11", 600, 240},
                    SwitchCase{"StartedFullScreen", false, true, nullptr, 400, 300},
                    SwitchCase{"Managed_F11", true, false, "F11", 1280, 900},
                    SwitchCase{"Managed_F11_twice", true, false, "F11 F11", 600, 240},
                    SwitchCase{"Managed_AltEnter_F11_AltEnter", true, false, "alt+Return F11 alt+Return", 1280, 900},
                    SwitchCase{"Managed_StartedFullScreen", true, true, nullptr, 1280, 900},
                    SwitchCase{"Managed_StartedFullScreen_F11", true, true, "F11", 400, 300}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });
