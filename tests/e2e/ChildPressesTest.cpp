#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "runtime/host/ProgramRun.h"

// What a child's presses do in the game's own content, played headless: next on the story
// without a name, the end screen's home button, a tap during the cover where another button
// stood, and the parent gate in front of a link. Each run's display-tree dumps and address log
// are read as a player would see the screens.

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Play, then the title's controls have bounced in.
const std::string kToTitle = "wait 120\nclick play_button\nwait 60\n";
// From the title through the cover to the story, its buttons awake.
const std::string kToStory = kToTitle + "click next_button\nwait 100\n";

struct Played {
  int status = -1;
  std::string output;
  fs::path dir;

  json dump(const std::string& name) const {
    std::ifstream in(dir / (name + ".json"));
    return in ? json::parse(in) : json();
  }
  std::string urls() const {
    std::ifstream in(dir / "urls.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// The game played headless with this script (its dumps go to the run's folder).
Played play(const std::string& name, const std::string& script, const std::string& args = "") {
  Played run;
  run.dir = fs::path(testing::TempDir()) / ("child_presses_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(run.dir);
  fs::create_directories(run.dir);
  std::ofstream(run.dir / "run.script") << script << "quit\n";
  auto result = test_support::runCommand("cd '" + run.dir.string() + "' && '" + DRESSUP_BINARY +
                                         "' --headless --seed 7 --content '" + PROJECT_ROOT_DIR + "/content' " + args +
                                         " --url-log urls.log --save-dir . --script run.script");
  run.status = result.status;
  run.output = result.output;
  return run;
}

const json* findNode(const json& node, const std::function<bool(const json&)>& wanted) {
  if (!node.is_object()) return nullptr;
  if (wanted(node)) return &node;
  if (node.contains("children"))
    for (const json& child : node["children"])
      if (const json* found = findNode(child, wanted)) return found;
  return nullptr;
}

const json* byName(const json& root, const std::string& name) {
  return findNode(root, [&](const json& n) { return n.value("name", "") == name; });
}

// The unit the game shows: its game-timeline frame and its class.
std::pair<int, std::string> shownUnit(const json& root) {
  const json* game = byName(root, "game");
  if (!game) return {0, ""};
  const json* unit = byName(*game, "unit");
  return {game->value("currentFrame", 0), unit ? unit->value("class", "") : ""};
}

}  // namespace

// Next answers on the story without a letter typed; the end screen then shows an empty name.
TEST(ChildPresses, NextWithoutANameGoesOnAndTheEndScreenShowsItEmpty) {
  Played run = play("no_name", kToStory + "dump story.json\nclick next_button\nwait 100\nclick next_button\nwait 100\ndump end.json\n");
  ASSERT_EQ(run.status, 0) << run.output;
  json story = run.dump("story");
  ASSERT_EQ(shownUnit(story).second, "Unit_Stor");
  const json* next = byName(story, "next_button");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->value("alpha", 0.0), 1) << "next is never dimmed";
  json end = run.dump("end");
  EXPECT_EQ(shownUnit(end), (std::pair<int, std::string>{6, "EndScreen_"}));
  const json* name = byName(end, "textUsed");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->value("text", "?"), "");
}

// The story's field shows exactly the ten places; the next one is marked beside the text.
TEST(ChildPresses, TheNameFieldShowsTheTenPlacesAndMarksTheNextApart) {
  Played run = play("field", kToStory + "dump empty.json\ntype mi\nwait 2\ndump two.json\ntype abcdefghij\nwait 2\ndump full.json\n");
  ASSERT_EQ(run.status, 0) << run.output;
  struct Case {
    const char* dump;
    std::string text;
    int marked;  // -1: no place left to mark
  };
  for (const Case& c : {Case{"empty", "__________", 0}, Case{"two", "mi________", 2}, Case{"full", "miabcdefgh", -1}}) {
    SCOPED_TRACE(c.dump);
    const json tree = run.dump(c.dump);
    const json* field = byName(tree, "textUsed");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value("text", ""), c.text);
    if (c.marked < 0) {
      EXPECT_FALSE(field->contains("mark"));
    } else {
      ASSERT_TRUE(field->contains("mark"));
      EXPECT_EQ((*field)["mark"].value("begin", -1), c.marked);
      EXPECT_EQ((*field)["mark"].value("end", -1), c.marked + 1);
    }
  }
}

// The home button is no one-time button: after its press it still answers (the pointer over it
// shows its roll-over look), and a second press changes nothing of where it leads.
TEST(ChildPresses, TheHomeButtonStaysAwakeAndLeadsHomeOnce) {
  Played run = play("home", kToStory + "type mia\nclick next_button\nwait 100\nclick next_button\nwait 100\n" +
                             "dump before.json\nclick gobacktounit\nwait 1\ndump pressed.json\nclick gobacktounit\nwait 120\ndump home.json\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const json before_tree = run.dump("before"), pressed_tree = run.dump("pressed");
  ASSERT_EQ(shownUnit(before_tree).second, "EndScreen_");
  const json* before = byName(before_tree, "gobacktounit");
  const json* pressed = byName(pressed_tree, "gobacktounit");
  ASSERT_NE(before, nullptr);
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->value("enabled", false), true);
  EXPECT_NE(pressed->value("currentFrame", 0), before->value("currentFrame", 0)) << "rolled over, as an awake button";
  EXPECT_EQ(shownUnit(run.dump("home")), (std::pair<int, std::string>{1, "TitleScreen_"}));
}

// On the title, next and then, while the cover runs, a tap where the credits button stood: the
// child goes where it first chose.
TEST(ChildPresses, ATapDuringTheCoverDoesNotRedirectTheMove) {
  Played run = play("cover", kToTitle + "click next_button\nwait 5\nclick credits_button\nwait 150\ndump after.json\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(shownUnit(run.dump("after")), (std::pair<int, std::string>{4, "Unit_Stor"}));
}

namespace {

// The product a gate's question asks for, or -1 when it is no multiplication in words.
int productAsked(const std::string& question) {
  static const std::map<std::string, int> numbers = {{"one", 1}, {"two", 2},   {"three", 3}, {"four", 4}, {"five", 5},
                                                     {"six", 6}, {"seven", 7}, {"eight", 8}, {"nine", 9}};
  std::smatch m;
  if (!std::regex_match(question, m, std::regex("([a-z]+) times ([a-z]+)"))) return -1;
  if (!numbers.count(m[1]) || !numbers.count(m[2])) return -1;
  return numbers.at(m[1]) * numbers.at(m[2]);
}

const std::string kToGate = kToTitle + "click more_games_button\nwait 2\ndump first.json\ntype 00\nwait 2\ndump second.json\n";

}  // namespace

// The parent gate asks a multiplication in words on keys a finger can hit; a wrong answer asks
// again with a new question and opens nothing; the right answer opens the link.
TEST(ChildPresses, TheParentGateAsksInWordsAgainAfterAWrongAnswerAndOpensOnTheRightOne) {
  Played wrong = play("gate_wrong", kToGate, "--set PARENT_GATE=true");
  ASSERT_EQ(wrong.status, 0) << wrong.output;
  json first = wrong.dump("first");
  const json* question = byName(first, "question");
  ASSERT_NE(question, nullptr) << "the gate is shown";
  const std::string asked = question->value("text", "");
  EXPECT_GE(productAsked(asked), 10) << asked;
  for (int digit = 0; digit <= 9; ++digit) {
    const json* tile = byName(first, "num_" + std::to_string(digit));
    ASSERT_NE(tile, nullptr) << digit;
    EXPECT_GE(tile->at("bounds")[2].get<double>(), 64) << digit;
    EXPECT_GE(tile->at("bounds")[3].get<double>(), 64) << digit;
  }

  json second = wrong.dump("second");
  const json* again = byName(second, "question");
  ASSERT_NE(again, nullptr) << "a wrong answer leaves the gate up";
  const std::string asked_again = again->value("text", "");
  EXPECT_NE(asked_again, asked) << "with a new question";
  EXPECT_GE(productAsked(asked_again), 10) << asked_again;
  EXPECT_EQ(byName(second, "answer")->value("text", ""), "__");
  EXPECT_EQ(wrong.urls(), "");

  // The same run (same seed) answering the second question right.
  Played right = play("gate_right", kToGate + "type " + std::to_string(productAsked(asked_again)) + "\nwait 2\ndump passed.json\n",
                   "--set PARENT_GATE=true");
  ASSERT_EQ(right.status, 0) << right.output;
  const json passed = right.dump("passed");
  EXPECT_TRUE(passed.is_object());
  EXPECT_EQ(byName(passed, "question"), nullptr) << "the gate is gone";
  EXPECT_NE(right.urls().find("http"), std::string::npos) << right.urls();
}
