/*
 * Copies the simple template to a temporary folder, edits its library.json on disk and checks what
 * LiveReload makes of each edit. The first test plays the game in this process: LiveReload gets a
 * callback into the fixture's start(), so a reload replaces the fixture's player and program, and
 * the test goes on with the stage that reloadIfChanged returns. The second runs the built program
 * under Xvfb and judges it by one screen pixel and its log. Edits are exact text replacements, so
 * the wording and spacing of the template's library.json matter to both.
 */
#include "runtime/host/LiveReload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <chrono>
#include <thread>

#include "e2e/XvfbSession.h"
#include "runtime/display/TextField.h"
#include "runtime/core/Player.h"
#include "runtime/host/Program.h"
#include "runtime/native/host/NativeBackend.h"

// `--watch` on the tutorial's game: an edit of the content reloads it and brings the new game back
// to the screen on show; an edit with a fault leaves the game playing and shows the fault, with
// its line, on the stage.

namespace {

namespace fs = std::filesystem;
using runtime::StagePtr;

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Replaces the first match only. A failed ASSERT returns from this helper alone: the file stays as
// it was and the calling test runs on, already marked as failed.
void replaceIn(const fs::path& path, const std::string& from, const std::string& to) {
  std::string text = readText(path);
  auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the caller looks for a change.
  std::ofstream(path) << text;
}

// The node of that name, depth first.
runtime::DisplayObjectPtr findNamed(const runtime::DisplayObjectPtr& node, const std::string& name) {
  if (node->name() == name) return node;
  // A node that is no container ends its branch with null, and the caller's loop moves on to the
  // next sibling.
  auto container = std::dynamic_pointer_cast<runtime::DisplayContainer>(node);
  if (!container) return nullptr;
  for (const auto& child : container->children()) {
    if (auto found = findNamed(child, name)) return found;
  }
  return nullptr;
}

// Empty for a missing node and for one that is no TextField, as the cast passes null through.
std::string textOf(const StagePtr& stage, const std::string& name) {
  auto field = std::dynamic_pointer_cast<runtime::TextField>(findNamed(stage, name));
  return field ? field->text() : "";
}

std::string unitClass(const StagePtr& stage) {
  auto unit = findNamed(stage, "unit");
  return unit ? unit->qualifiedClassName() : "";
}

void ticks(const StagePtr& stage, int n) {
  for (int i = 0; i < n; ++i) stage->tick();
}

class LiveReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    dir_ = fs::path(testing::TempDir()) / ("live_reload_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::copy(fs::path(PROJECT_ROOT_DIR) / "templates/simple", dir_, fs::copy_options::recursive);
    options_.content_dir = dir_.string();
    options_.headless = true;
  }
  void TearDown() override {
    program_.reset();
    run_.reset();
    fs::remove_all(dir_);
  }

  // A run of the content folder as the program starts one (headless here).
  StagePtr start() {
    // The program goes before the player it runs on, here as in TearDown, and both before a new
    // pair is made.
    program_.reset();
    run_.reset();
    run_ = std::make_unique<runtime::Player>();
    program_ = std::make_unique<runtime::Program>(options_);
    program_->setBackend(std::make_shared<runtime::native::NativeBackend>());
    return program_->startHeadless();
  }

  fs::path dir_;
  runtime::Options options_;
  std::unique_ptr<runtime::Player> run_;  // the run a started program plays, as main() makes one
  std::unique_ptr<runtime::Program> program_;
};

TEST_F(LiveReloadTest, AnEditReloadsTheGameOnItsScreenAndAFaultIsShownWhileItPlaysOn) {
  StagePtr stage = start();
  ASSERT_TRUE(stage);
  // The library passed in is ignored: start() builds its program from options_, which names the
  // same folder.
  runtime::LiveReload reload(dir_.string(), [this](const std::shared_ptr<runtime::ContentLibrary>&) { return start(); });
  ticks(stage, 5);
  stage->pointerMove(400, 400);  // the title's next button
  stage->pointerDown();
  stage->pointerUp();
  ticks(stage, 60);
  ASSERT_EQ(unitClass(stage), "TutorialGarden_");
  EXPECT_EQ(reload.reloadIfChanged(stage), stage) << "nothing changed";

  replaceIn(dir_ / "library.json", R"("text": "A garden of balloons")", R"("text": "A garden of kites")");
  StagePtr reloaded = reload.reloadIfChanged(stage);
  ASSERT_NE(reloaded, stage) << "the edit made a new run";
  for (int i = 0; i < 60; ++i) {
    reloaded->tick();
    reload.poll(reloaded);
  }
  EXPECT_EQ(unitClass(reloaded), "TutorialGarden_") << "back on the screen that was on show";
  EXPECT_EQ(textOf(reloaded, "hint"), "A garden of kites");

  // The file stays well-formed JSON; only the frame number is wrong, so the message must come from
  // checking the content.
  replaceIn(dir_ / "library.json", R"("transition_no": 1, "next_frame": 5, "through_LS": false)",
            R"("transition_no": 1, "next_frame": 9, "through_LS": false)");
  EXPECT_EQ(reload.reloadIfChanged(reloaded), reloaded) << "faulty content replaces nothing";
  auto shown = std::dynamic_pointer_cast<runtime::DisplayContainer>(reloaded->getChildByName(runtime::LiveReload::kFaultName));
  ASSERT_TRUE(shown) << "the fault is on the stage";
  std::string fault;
  for (const auto& child : shown->children()) {
    if (auto field = std::dynamic_pointer_cast<runtime::TextField>(child)) fault = field->text();
  }
  EXPECT_NE(fault.find("library.json:"), std::string::npos) << fault;
  EXPECT_NE(fault.find("next_frame 9 is past the end of TutorialGame_"), std::string::npos) << fault;
  ticks(reloaded, 5);
  EXPECT_EQ(unitClass(reloaded), "TutorialGarden_") << "the content before plays on";
  EXPECT_EQ(reloaded->getChildAt(reloaded->numChildren() - 1)->name(), runtime::LiveReload::kFaultName) << "on top";
}

// In a real window: the fault panel shows over the running game, and goes with the next good edit.
TEST_F(LiveReloadTest, TheWindowShowsAFaultAndReloadsTheNextGoodEdit) {
  e2e::XvfbSession x(800, 600);
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  const std::string log = (dir_ / "window.log").string();
  x.spawn({DRESSUP_BINARY, "--content", dir_.string(), "--watch", "--quit-after", "40"}, log);
  std::string window = x.waitForWindow("My First Game", 10 * e2e::waitFactor());
  ASSERT_FALSE(window.empty()) << "no window appeared: " << readText(log);
  // With the window at the screen's origin, the fixed pixel that panelShown reads is also that
  // point of the window.
  x.xdotool("windowmove " + window + " 0 0 windowsize " + window + " 800 600");
  // Takes a dark red as the panel: 0x962020 splits into 150, 32, 32 and passes, while pure red
  // 0xFF0000 fails because 255 is not below 170.
  auto panelShown = [&](e2e::ScreenImage& screen) {
    uint32_t p = screen.at(400, 40);
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 120 && r < 170 && g < 60 && b < 60;
  };
  // Returns at the first grab that matches, after at most 60 x 150 ms = 9 s of sleep at a wait
  // factor of 1. A failed grab uses up an attempt and counts for neither state.
  auto waitFor = [&](bool shown) {
    e2e::ScreenImage screen;
    for (int attempt = 0; attempt < 60 * e2e::waitFactor(); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      std::string error;
      if (x.grab(screen, error) && panelShown(screen) == shown) return true;
    }
    return false;
  };
  ASSERT_TRUE(waitFor(false)) << "the title without a fault";

  replaceIn(dir_ / "library.json", R"("transition_no": 1, "next_frame": 4, "through_LS": false)",
            R"("transition_no": 1, "next_frame": 4, "through_LS": "no")");
  EXPECT_TRUE(waitFor(true)) << "the fault panel over the game: " << readText(log);
  replaceIn(dir_ / "library.json", R"("through_LS": "no")", R"("through_LS": false)");
  EXPECT_TRUE(waitFor(false)) << "the good edit reloaded the game without the panel: " << readText(log);
  EXPECT_NE(readText(log).find("[watch] content reloaded"), std::string::npos) << readText(log);
}

}  // namespace
