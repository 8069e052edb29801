#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game_engine/buttons/BaseButton.h"
#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/host/Program.h"
#include "runtime/native/host/NativeBackend.h"
#include "units/dressup/util/DressupButton.h"

// Every control that the game's own content shows can be pressed: on each screen of the game,
// the node that the pointer reaches at the middle of a shown button is that button. Decorations,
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
    {"story", kToStory, 5},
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

// Plays the script on the game's content in a child process (the program's registries are
// process-wide) and reports, one line each, the controls it found and what the pointer reaches
// at their middle: "name<TAB>ok" or "name<TAB>blocked by <node>".
std::vector<std::string> probe(const std::string& script_text) {
  std::string script = testing::TempDir() + "controls.script";
  std::ofstream(script) << script_text;
  int fds[2];
  if (pipe(fds) != 0) return {"pipe failed"};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::FILE* report = fdopen(fds[1], "w");
    runtime::Options o;
    o.content_dir = std::string(PROJECT_ROOT_DIR) + "/content";
    o.headless = true;
    o.script_file = script;
    o.seed = 7;
    o.save_dir = testing::TempDir();
    o.url_log = testing::TempDir() + "controls_urls.log";
    std::FILE* sink = std::tmpfile();
    runtime::Program program(o, sink, sink);
    program.setBackend(std::make_shared<runtime::native::NativeBackend>());
    if (program.run() != 0 || !program.stage()) {
      std::fprintf(report, "the program failed\n");
    } else {
      runtime::Stage& stage = *program.stage();
      for (runtime::DisplayObject* control : controls(stage)) {
        runtime::Rectangle r = control->getBounds(&stage);
        runtime::DisplayObject* target = stage.pointerTargetAt(r.x + r.width / 2, r.y + r.height / 2);
        auto* as_container = dynamic_cast<runtime::DisplayContainer*>(control);
        bool reached = target == control || (as_container && as_container->contains(target));
        std::fprintf(report, "%s\t%s\n", control->name().c_str(),
                     reached ? "ok"
                             : ("blocked by " + (target ? target->qualifiedClassName() + " '" + target->name() + "'"
                                                        : std::string("nothing")))
                                   .c_str());
      }
    }
    std::fflush(report);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (!WIFEXITED(status)) lines.push_back("the probe ended abnormally");
  return lines;
}

class ControlsReachable : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ControlsReachable, EveryShownControlTakesThePressAtItsMiddle) {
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
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           std::string n;
                           for (char c : info.param.name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

}  // namespace
