/*
 * Plays one route twice and compares the two runs. A headless run first writes tree dumps and
 * screenshots; centreOf turns the dumps into press points and readPng loads the pictures as
 * references. The program then runs in a window on a virtual X display, where each step polls
 * screen grabs until agreement finds enough matching points, and only then goes on to the next
 * press. Grabs are in screen coordinates, dumps and pictures in stage coordinates, so the window's
 * origin has to be read before any grab is judged.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "e2e/XvfbSession.h"

// The game played in a real window through real X input: title -> story (a name typed on the
// keyboard) -> dress-up (one item press) -> end screen. Where to press comes from a headless run of
// the same route, which also gives the pictures the window must match.

namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(PROJECT_ROOT_DIR) + "/content";

// Pixels as cairo lays them out: 4 bytes each, blue first on a little-endian machine, rows
// `stride` bytes apart. `at` drops the fourth byte and gives 0xRRGGBB.
struct Png {
  int width = 0, height = 0, stride = 0;
  std::vector<unsigned char> data;
  uint32_t at(int x, int y) const {
    const unsigned char* p = data.data() + y * stride + x * 4;
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  }
};

// A file that can't be read gives a picture of width 0, which agreement then scores as 0. The
// pixels are copied because cairo's own buffer goes with the surface.
Png readPng(const std::string& path) {
  Png png;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    png.width = cairo_image_surface_get_width(s);
    png.height = cairo_image_surface_get_height(s);
    png.stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    png.data.assign(d, d + png.stride * png.height);
  }
  cairo_surface_destroy(s);
  return png;
}

// With exceptions switched off, a missing or malformed dump comes back as a discarded value
// instead of throwing here.
nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// The centre of the front-most visible node with that name, from a tree dump.
bool centreOf(const nlohmann::json& node, const std::string& name, double& x, double& y) {
  // A hidden node rules out its whole subtree, so a control inside an invisible parent is never
  // found. A node without the key counts as visible.
  if (!node.value("visible", true)) return false;
  if (node.contains("children")) {
    const auto& kids = node["children"];
    // Later children lie in front, so the search runs backwards and tries descendants before the
    // node itself.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      if (centreOf(*it, name, x, y)) return true;
    }
  }
  if (node.value("name", "") == name && node.contains("bounds")) {
    const auto& b = node["bounds"];
    // Bounds are left, top, width, height: [100, 50, 40, 20] gives the centre (120, 60).
    x = b[0].get<double>() + b[2].get<double>() / 2;
    y = b[1].get<double>() + b[3].get<double>() / 2;
    return true;
  }
  return false;
}

int channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }
// Each channel has to be within the tolerance by itself: at 40, blue 0x30 against 0x58 still
// passes and 0x59 does not.
bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int s : {0, 8, 16}) {
    if (std::abs(channel(a, s) - channel(b, s)) > tolerance) return false;
  }
  return true;
}

// How many of a grid of points inside `box` agree between the window and the headless picture.
double agreement(const e2e::ScreenImage& screen, const Png& png, double cx, double cy, double half) {
  // The grid is 5 by 5, its points half / 2 apart: half 20 samples at -20, -10, 0, 10 and 20 from
  // the centre. Points off the picture are left out of the total.
  int same = 0, all = 0;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      int x = int(cx + dx * half / 2), y = int(cy + dy * half / 2);
      if (x < 0 || y < 0 || x >= png.width || y >= png.height) continue;
      ++all;
      if (near(screen.at(x, y), png.at(x, y), 40)) ++same;
    }
  }
  // With no point inside the picture the score is 0, so an unloaded reference can't pass as a
  // match.
  return all ? double(same) / all : 0;
}

void writePng(const e2e::ScreenImage& img, const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, img.width, img.height);
  unsigned char* d = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) *reinterpret_cast<uint32_t*>(d + y * stride + x * 4) = img.at(x, y);
  // The pixels were written behind cairo's back, so it must be told before it reads the surface
  // again.
  cairo_surface_mark_dirty(s);
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}

int runHeadless(const std::string& script_text, const std::string& dir) {
  std::string script = dir + "/route.script";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the program starts.
  std::ofstream(script) << script_text;
  std::string cmd = std::string(DRESSUP_BINARY) + " --headless --content " + kContent + " --script " + script +
                    " --save-dir " + dir + " > " + dir + "/headless.log 2>&1";
  return std::system(cmd.c_str());
}

}  // namespace

TEST(DesktopRoute, AChildPlaysTheRouteInARealWindow) {
  ASSERT_TRUE(fs::exists(kContent + "/library.json"));
  // The process id keeps test processes running side by side out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("desktop_route_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string d = dir.string();
  // The same route headless: where the controls are, and what each screen looks like.
  ASSERT_EQ(runHeadless("wait 120\ndump " + d + "/pre.json\nshot " + d + "/pre.png\nclick play_button\nwait 60\n"
                        "dump " + d + "/title.json\nshot " + d + "/title.png\nclick next_button\nwait 100\n"
                        "shot " + d + "/story-empty.png\ntype mia\nwait 3\ndump " + d + "/story.json\nclick next_button\nwait 100\n"
                        "dump " + d + "/dress.json\nshot " + d + "/dress-before.png\nclick item_3_1\nwait 45\n"
                        "shot " + d + "/dress.png\ndump " + d + "/dress-after.json\nclick next_button\nwait 100\n"
                        "shot " + d + "/end.png\ndump " + d + "/end.json\n",
                        d),
            0);
  // Press points by screen: p preloader, t title, s story, i the item's button, n the dress-up's
  // next button. The h and e pairs are not pressed; they mark the worn hair on the dress-up and
  // end screens.
  double px, py, tx, ty, sx, sy, ix, iy, hx, hy, nx, ny, ex, ey;
  ASSERT_TRUE(centreOf(readJson(d + "/pre.json"), "play_button", px, py));
  ASSERT_TRUE(centreOf(readJson(d + "/title.json"), "next_button", tx, ty));
  ASSERT_TRUE(centreOf(readJson(d + "/story.json"), "next_button", sx, sy));
  ASSERT_TRUE(centreOf(readJson(d + "/dress.json"), "item_3_1", ix, iy));
  ASSERT_TRUE(centreOf(readJson(d + "/dress-after.json"), "item_3_1_1", hx, hy)) << "the pressed hair is worn";
  ASSERT_TRUE(centreOf(readJson(d + "/dress-after.json"), "next_button", nx, ny));
  ASSERT_TRUE(centreOf(readJson(d + "/end.json"), "item_3_1_1", ex, ey)) << "the end screen shows the dressed character";
  Png title = readPng(d + "/title.png"), before = readPng(d + "/dress-before.png"), dressed = readPng(d + "/dress.png");
  Png end = readPng(d + "/end.png"), ready = readPng(d + "/pre.png"), story = readPng(d + "/story-empty.png");
  ASSERT_EQ(title.width, 1024);

  e2e::XvfbSession x(1280, 1024);
  ASSERT_TRUE(x.ready());
  x.spawn({DRESSUP_BINARY, "--content", kContent, "--quit-after", "90", "--save-dir", d}, d + "/window.log");
  std::string window = x.waitForWindow(".", 15);
  ASSERT_FALSE(window.empty()) << "no window appeared";
  // At 1024 x 768 one window pixel is one stage pixel, so points from the dumps are pressed
  // without scaling.
  x.xdotool("windowmove " + window + " 0 0 windowsize " + window + " 1024 768");
  auto pause = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
  auto click = [&](double sx_, double sy_) {
    x.xdotool("mousemove --window " + window + " " + std::to_string(int(sx_)) + " " + std::to_string(int(sy_)));
    pause(0.15);
    x.xdotool("click 1");
  };
  // Polls until the check passes or the time, stretched by waitFactor, runs out. `img` keeps the
  // last grab either way, which is what the failure pictures are written from.
  auto grabWhen = [&](const std::function<bool(const e2e::ScreenImage&)>& ok, double seconds, e2e::ScreenImage& img) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds * e2e::waitFactor());
    std::string error;
    while (std::chrono::steady_clock::now() < until) {
      if (x.grab(img, error) && ok(img)) return true;
      pause(0.25);
    }
    return false;
  };
  // The window's origin on the screen, so stage points can be read off the grab.
  std::string geometry = x.xdotool("getwindowgeometry --shell " + window);
  int wx = 0, wy = 0;
  std::sscanf(geometry.substr(geometry.find("X=")).c_str(), "X=%d", &wx);
  std::sscanf(geometry.substr(geometry.find("Y=")).c_str(), "Y=%d", &wy);
  // Cuts the stage out of a grab: with the window at (10, 20), stage point (512, 384) is read from
  // (522, 404). Whatever lies beyond the grab stays black.
  auto shifted = [&](const e2e::ScreenImage& img) {
    e2e::ScreenImage s;
    s.width = 1024;
    s.height = 768;
    s.pixels.assign(1024 * 768, 0);
    for (int y = 0; y < 768 && y + wy < img.height; ++y)
      for (int xx = 0; xx < 1024 && xx + wx < img.width; ++xx) s.pixels[y * 1024 + xx] = img.at(xx + wx, y + wy);
    return s;
  };

  e2e::ScreenImage img;
  // The preloader's bar fills and its play button grows in.
  bool ready_seen = grabWhen([&](const e2e::ScreenImage& g) {
    return agreement(shifted(g), ready, px, py, 40) > 0.9;
  }, 30, img);
  ASSERT_TRUE(ready_seen) << "the preloader's play button";
  pause(0.5);
  click(px, py);
  bool title_seen = grabWhen([&](const e2e::ScreenImage& g) {
    // Centred here with half 500, the top and bottom grid rows fall outside the 768 lines, leaving
    // 15 points; above 0.8 means at least 13 agree.
    return agreement(shifted(g), title, 512, 384, 500) > 0.8;
  }, 15, img);
  if (!title_seen) writePng(img, d + "/window-title.png");
  EXPECT_TRUE(title_seen) << "the title screen's colours where the title art stands (window at " << wx << "," << wy
                          << "; see " << d << ")";
  pause(1);
  click(tx, ty);
  bool story_seen = grabWhen([&](const e2e::ScreenImage& g) {
    // The reference was shot before any typing, as the window's story screen is at this moment.
    return agreement(shifted(g), story, 512, 384, 500) > 0.9;
  }, 20, img);
  EXPECT_TRUE(story_seen) << "the story screen";
  pause(1.5);  // the cover has gone
  x.xdotool("type --delay 120 mia");
  pause(0.5);
  click(sx, sy);
  bool dressup_seen = grabWhen([&](const e2e::ScreenImage& g) {
    // Looks where the hair will appear, so the same patch is known to be bare before the item is
    // pressed.
    return agreement(shifted(g), before, hx, hy, 20) > 0.8;
  }, 15, img);
  if (!dressup_seen) writePng(img, d + "/window-dressup.png");
  EXPECT_TRUE(dressup_seen) << "the dress-up screen";
  pause(3);  // the unit's buttons wake when the cover has gone
  click(ix, iy);
  bool hair_seen = grabWhen([&](const e2e::ScreenImage& g) {
    // Both conditions are needed: the patch must look like the dressed picture and no longer like
    // the undressed one, so an unchanged screen can't pass.
    return agreement(shifted(g), dressed, hx, hy, 20) > 0.8 && agreement(shifted(g), before, hx, hy, 20) < 0.5;
  }, 10, img);
  if (!hair_seen) writePng(img, d + "/window-hair.png");
  EXPECT_TRUE(hair_seen) << "the pressed item is visible on the character";
  pause(1);
  click(nx, ny);
  bool end_seen = grabWhen([&](const e2e::ScreenImage& g) {
    // The small patch shows that the hair came along; the wide grid shows that it is the end
    // screen around it.
    return agreement(shifted(g), end, ex, ey, 20) > 0.8 && agreement(shifted(g), end, 512, 384, 500) > 0.7;
  }, 15, img);
  if (!end_seen) writePng(img, d + "/window-end.png");
  EXPECT_TRUE(end_seen) << "the end screen with the dressed character";
  // After a failure the folder stays, with the dumps, logs and window pictures to look into.
  if (!HasFailure()) fs::remove_all(dir);
}
