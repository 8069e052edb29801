#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/host/InputStorm.h"
#include "runtime/host/ProgramRun.h"

using namespace runtime;

namespace {

ClipPtr box(const std::string& name, double x, double y, bool listens) {
  auto c = make<Clip>();
  c->setName(name);
  c->setPosition(x, y);
  c->addChild(make<Shape>(std::make_shared<RectGraphic>(Rectangle{0, 0, 50, 50}, 0xFF0000)));
  if (listens) c->addEventListener(MouseEvent::CLICK, fn([](Value) {}));
  return c;
}

std::vector<std::string> names(const std::vector<DisplayObject*>& nodes) {
  std::vector<std::string> out;
  for (const DisplayObject* n : nodes) out.push_back(n->name());
  std::sort(out.begin(), out.end());
  return out;
}

// The line listing how often each control was pressed.
std::string pressedLine(const std::string& output) {
  std::size_t at = output.find("storm: controls pressed:");
  return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

}  // namespace

TEST(InputStorm, PressesOnlyNamedControlsThatAPressAtTheirMiddleReaches) {
  auto stage = Stage::create(400, 300, 30);
  stage->addChild(box("open", 0, 0, true));
  stage->addChild(box("", 100, 0, true));         // no name: nothing to tell the soak run
  stage->addChild(box("deaf", 200, 0, false));    // takes no presses
  stage->addChild(box("covered", 300, 0, true));
  stage->addChild(box("cover", 300, 0, false));   // lies over "covered" and catches its presses
  auto hidden = box("hidden", 0, 100, true);
  hidden->setVisible(false);
  stage->addChild(hidden);
  auto button = box("button", 100, 100, false);
  button->setButtonMode(true);
  stage->addChild(button);
  InputStorm storm(stage, 1);
  EXPECT_EQ(names(storm.reachableControls()), (std::vector<std::string>{"button", "open"}));
}

// Each named control is pressed once as soon as it can be reached, before any is pressed twice.
TEST(InputStorm, PressesEveryNewControlOnceWhereItAppears) {
  auto stage = Stage::create(400, 300, 30);
  int link_presses = 0;
  auto link = box("link", 0, 0, false);
  link->addEventListener(MouseEvent::CLICK, fn([&link_presses](Value) { ++link_presses; }));
  stage->addChild(link);
  stage->addChild(box("play", 100, 0, true));
  InputStorm storm(stage, 1);
  EXPECT_TRUE(storm.pressANewControl());
  EXPECT_TRUE(storm.pressANewControl());
  EXPECT_FALSE(storm.pressANewControl()) << "both are pressed";
  EXPECT_EQ(link_presses, 1);
  stage->addChild(box("late", 200, 0, true));
  EXPECT_TRUE(storm.pressANewControl());
  EXPECT_EQ(storm.controlsPressed(), (std::map<std::string, long>{{"late", 1}, {"link", 1}, {"play", 1}}));
}

TEST(InputStorm, OnTheGamesContentItGetsPastTheTitleTheSameWayForTheSameSeed) {
  // A folder of its own, emptied after: the storm saves pictures, and a shared folder fills up
  // (past 255 copies of a name a save fails) and keeps what the runs left.
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("storm_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  struct Remove {
    std::filesystem::path path;
    ~Remove() { std::filesystem::remove_all(path); }
  } remove{folder};
  const std::string dir = folder.string() + "/";
  const std::string run = " --content " PROJECT_ROOT_DIR "/content --headless --storm --seed 3 --frames 1500 --storm-report 500"
                          " --save-dir " + dir + " --url-log " + dir + "storm-urls.log";
  test_support::ProgramRun first = test_support::runProgram(run);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("storm: frame 1000, resident"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("warnings 0"), std::string::npos) << first.output;
  std::string pressed = pressedLine(first.output);
  EXPECT_NE(pressed.find(" play_button="), std::string::npos) << pressed;
  EXPECT_NE(pressed.find(" next_button="), std::string::npos) << pressed;
  test_support::ProgramRun second = test_support::runProgram(run);
  EXPECT_EQ(pressedLine(second.output), pressed);
}
