#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game_engine/buttons/BaseButton.h"
#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/geom/Point.h"
#include "runtime/host/Program.h"
#include "runtime/native/host/NativeBackend.h"
#include "units/dressup/util/DressupButton.h"

// Every control that the game's own content shows can be pressed: on each screen of the game,
// the node that the pointer reaches at the middle of a shown button, and anywhere else on it, is
// that button. Decorations,
// sparkle surfaces, pointer effects and the cover lie above the screens; none may catch a press
// meant for a control.

namespace {

namespace fs = std::filesystem;

const std::string kToTitle = "wait 120\nclick play_button\nwait 60\n";
const std::string kToStory = kToTitle + "click next_button\nwait 100\n";
const std::string kToDressup = kToStory + "type ab\nclick next_button\nwait 100\n";

struct ScreenCase {
  std::string name;
  std::string script;  // leads there from the start
  size_t fewest_controls;
};

const ScreenCase kScreens[] = {
    {"preloader", "wait 118\n", 6},  // four portal links, the logo, play
    {"title", kToTitle, 8},
    {"credits", kToTitle + "click credits_button\nwait 100\n", 5},
    // Next waits for a letter (StoryTest); with one typed it takes the press like the tiles.
    {"story", kToStory + "type a\n", 33},
    // Five category buttons, six item buttons, one or two paging buttons, random, reset, next
    // and four frame buttons.
    {"dressup page 1", kToDressup, 19},
    {"dressup page 2", kToDressup + "click cat_2\nwait 20\n", 20},
    {"dressup page 3", kToDressup + "click cat_3\nwait 20\n", 20},
    {"dressup page 4", kToDressup + "click cat_4\nwait 20\n", 20},
    {"dressup page 5", kToDressup + "click cat_5\nwait 20\n", 19},
    {"end screen", kToDressup + "click next_button\nwait 100\n", 8},
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

std::string caseName(const std::string& name) {
  std::string n;
  for (char c : name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

bool shown(const runtime::DisplayObject& node) {
  for (const runtime::DisplayObject* n = &node; n; n = n->parent())
    if (!n->visible() || n->alpha() <= 0) return false;
  return true;
}

// The controls shown on the stage: buttons, item buttons, and the preloader's link clips.
std::vector<runtime::DisplayObject*> controls(runtime::DisplayContainer& root) {
  std::vector<runtime::DisplayObject*> found;
  std::function<void(runtime::DisplayContainer&)> walk = [&](runtime::DisplayContainer& node) {
    for (const auto& child : node.children()) {
      bool control = dynamic_cast<game_engine::buttons::BaseButton*>(child.get()) ||
                     dynamic_cast<units::dressup::util::DressupButton*>(child.get()) ||
                     child->name().rfind("button_", 0) == 0 || child->name() == "logo";
      if (control && shown(*child) && child->scaleX() > 0.5) found.push_back(child.get());
      else if (auto* c = dynamic_cast<runtime::DisplayContainer*>(child.get())) walk(*c);
    }
  };
  walk(root);
  return found;
}

// Where a press on a control is tried: its middle, and a grid over the rest of its box (the
// points that its own shape holds: a round button's box corners are not part of it).
std::vector<runtime::Point> pressPoints(const runtime::DisplayObject& control, const runtime::Rectangle& r) {
  std::vector<runtime::Point> points{{r.x + r.width / 2, r.y + r.height / 2}};
  for (double fy : {0.15, 0.5, 0.85})
    for (double fx : {0.15, 0.5, 0.85}) {
      runtime::Point at{r.x + fx * r.width, r.y + fy * r.height};
      if (control.hitTestPoint(at.x, at.y, true)) points.push_back(at);
    }
  return points;
}

// What the pointer reaches on every control the stage shows, one line each: "name<TAB>ok" or
// "name<TAB>blocked by <node> at x,y" for the first of its press points that another node takes.
std::string reachReport(runtime::Stage& stage) {
  std::string report;
  for (runtime::DisplayObject* control : controls(stage)) {
    runtime::Rectangle r = control->getBounds(&stage);
    auto* as_container = dynamic_cast<runtime::DisplayContainer*>(control);
    report += control->name() + "\t";
    std::string verdict = "ok";
    for (const runtime::Point& at : pressPoints(*control, r)) {
      runtime::DisplayObject* target = stage.pointerTargetAt(at.x, at.y);
      if (target == control || (as_container && as_container->contains(target))) continue;
      std::ostringstream where;
      where << " at " << std::lround(at.x) << "," << std::lround(at.y);
      verdict = "blocked by " + (target ? target->qualifiedClassName() + " '" + target->name() + "'" : "nothing") +
                where.str();
      break;
    }
    report += verdict + "\n";
  }
  return report;
}

// Where each shown control and each shown named node lies on the stage, one line each:
// "control|node<TAB>name<TAB>x<TAB>y<TAB>width<TAB>height".
std::string boxReport(runtime::Stage& stage) {
  std::ostringstream report;
  auto line = [&](const char* kind, runtime::DisplayObject& node) {
    runtime::Rectangle r = node.getBounds(&stage);
    report << kind << '\t' << node.name() << '\t' << r.x << '\t' << r.y << '\t' << r.width << '\t' << r.height << '\n';
  };
  for (runtime::DisplayObject* control : controls(stage)) line("control", *control);
  std::function<void(runtime::DisplayContainer&)> walk = [&](runtime::DisplayContainer& node) {
    for (const auto& child : node.children()) {
      if (!shown(*child)) continue;
      if (!child->name().empty()) line("node", *child);
      if (auto* c = dynamic_cast<runtime::DisplayContainer*>(child.get())) walk(*c);
    }
  };
  walk(stage);
  return report.str();
}

// Removes what a probe leaves behind.
void forgetProbe(const std::string& base) {
  for (const char* end : {".script", ".txt", ".boxes", "_urls.log"}) std::remove((base + end).c_str());
  std::filesystem::remove_all(base + "_saved");
}

// Plays the script on the game's content in a fresh run of this test program (the game's
// registries are process-wide, and the other tests leave theirs filled), which writes the reach
// report of the last screen to a file.
std::vector<std::string> probe(const std::string& script_text, const std::string& report = ".txt") {
  static int run = 0;
  std::string base = testing::TempDir() + "controls_probe_" + std::to_string(getpid()) + "_" + std::to_string(++run);
  std::ofstream(base + ".script") << script_text;
  std::remove((base + ".txt").c_str());
  std::string cmd = "CONTROLS_PROBE=" + base + " /proc/" + std::to_string(getpid()) +
                    "/exe --gtest_filter=ControlsProbe.* >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  std::vector<std::string> lines;
  std::ifstream in(base + report);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (status != 0) lines.push_back("the probe run failed");
  forgetProbe(base);
  return lines;
}

// The probe itself: runs only when a probe asks for it.
TEST(ControlsProbe, ReportsWhatThePointerReaches) {
  const char* base = std::getenv("CONTROLS_PROBE");
  if (!base) GTEST_SKIP() << "run by the ControlsReachable tests";
  runtime::Options o;
  o.content_dir = std::string(PROJECT_ROOT_DIR) + "/content";
  o.headless = true;
  o.script_file = std::string(base) + ".script";
  o.seed = 7;
  // A folder of the probe's own: a probe that saves leaves no picture behind.
  o.save_dir = std::string(base) + "_saved";
  o.url_log = std::string(base) + "_urls.log";
  std::FILE* sink = std::tmpfile();
  runtime::Program program(o, sink, sink);
  program.setBackend(std::make_shared<runtime::native::NativeBackend>());
  ASSERT_EQ(program.run(), 0);
  ASSERT_TRUE(program.stage());
  std::ofstream(std::string(base) + ".txt") << reachReport(*program.stage());
  std::ofstream(std::string(base) + ".boxes") << boxReport(*program.stage());
}

class ControlsReachable : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ControlsReachable, EveryShownControlTakesThePressAllOverIt) {
  std::vector<std::string> lines = probe(GetParam().script);
  size_t controls_seen = 0;
  for (const std::string& line : lines) {
    ASSERT_NE(line.find('\t'), std::string::npos) << line;
    ++controls_seen;
    EXPECT_EQ(line.substr(line.find('\t') + 1), "ok") << GetParam().name << ": " << line;
  }
  EXPECT_GE(controls_seen, GetParam().fewest_controls) << GetParam().name;
  std::cout << "[ probed   ] " << GetParam().name << ": " << controls_seen << " controls\n";
}

INSTANTIATE_TEST_SUITE_P(GameScreens, ControlsReachable, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return caseName(info.param.name); });

// What a control must never lie over on a screen: content the child is meant to see (the
// baby on the story screen) and the feedback that says a save worked (the saved mark, which
// would otherwise hide a promotion thumb or the character for a moment).
struct KeptClearCase {
  std::string name;
  std::string script;
  std::string kept;                  // the node nothing may cover
  std::vector<std::string> covers;   // named nodes besides the controls that must stay off it
};

const KeptClearCase kKeptClear[] = {
    {"story baby", kToStory, "baby", {"keyboard_panel", "textUsed"}},
    {"end saved mark", kToDressup + "click next_button\nwait 100\nclick save_button\nwait 3\n", "saved_mark", {"char"}},
};

void PrintTo(const KeptClearCase& c, std::ostream* os) { *os << c.name; }

struct Box {
  std::string kind, name;
  runtime::Rectangle bounds;
};

std::vector<Box> readBoxes(const std::vector<std::string>& lines) {
  std::vector<Box> boxes;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    Box b;
    std::getline(in, b.kind, '\t');
    std::getline(in, b.name, '\t');
    in >> b.bounds.x >> b.bounds.y >> b.bounds.width >> b.bounds.height;
    if (in) boxes.push_back(b);
  }
  return boxes;
}

bool overlap(const runtime::Rectangle& a, const runtime::Rectangle& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

class ScreenLayout : public ::testing::TestWithParam<KeptClearCase> {};

TEST_P(ScreenLayout, NothingCoversWhatTheChildMustSee) {
  const KeptClearCase& c = GetParam();
  std::vector<Box> boxes = readBoxes(probe(c.script, ".boxes"));
  auto kept = std::find_if(boxes.begin(), boxes.end(), [&](const Box& b) { return b.kind == "node" && b.name == c.kept; });
  ASSERT_NE(kept, boxes.end()) << c.name << ": '" << c.kept << "' is not shown";
  size_t controls_seen = 0, covers_seen = 0;
  for (const Box& b : boxes) {
    bool control = b.kind == "control";
    bool cover = b.kind == "node" && std::find(c.covers.begin(), c.covers.end(), b.name) != c.covers.end();
    if (!control && !cover) continue;
    controls_seen += control;
    covers_seen += cover;
    EXPECT_FALSE(overlap(b.bounds, kept->bounds))
        << c.name << ": '" << b.name << "' (" << b.bounds.x << ", " << b.bounds.y << ", " << b.bounds.width << " x "
        << b.bounds.height << ") lies over '" << c.kept << "' (" << kept->bounds.x << ", " << kept->bounds.y << ", "
        << kept->bounds.width << " x " << kept->bounds.height << ")";
  }
  EXPECT_GT(controls_seen, 5u) << c.name;
  EXPECT_EQ(covers_seen, c.covers.size()) << c.name << ": not every named node was shown";
}

// Two controls that overlap take each other's presses at their edges: a child's finger meant
// for one starts the other.
TEST_P(ControlsReachable, NoTwoShownControlsOverlap) {
  std::vector<Box> boxes = readBoxes(probe(GetParam().script, ".boxes"));
  std::vector<const Box*> shown_controls;
  for (const Box& b : boxes)
    if (b.kind == "control") shown_controls.push_back(&b);
  EXPECT_GE(shown_controls.size(), GetParam().fewest_controls) << GetParam().name;
  for (size_t i = 0; i < shown_controls.size(); ++i)
    for (size_t j = i + 1; j < shown_controls.size(); ++j) {
      const Box &a = *shown_controls[i], &b = *shown_controls[j];
      EXPECT_FALSE(overlap(a.bounds, b.bounds))
          << GetParam().name << ": '" << a.name << "' (" << a.bounds.x << ", " << a.bounds.y << ", " << a.bounds.width
          << " x " << a.bounds.height << ") and '" << b.name << "' (" << b.bounds.x << ", " << b.bounds.y << ", "
          << b.bounds.width << " x " << b.bounds.height << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(GameScreens, ScreenLayout, ::testing::ValuesIn(kKeptClear),
                         [](const ::testing::TestParamInfo<KeptClearCase>& info) { return caseName(info.param.name); });

}  // namespace
