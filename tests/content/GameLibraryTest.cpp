#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "fclass/bodies/CharacterItems.h"
#include "runtime/art/svg/SvgImporter.h"

// The game's library (content/library.json, written by content/tools/make-library.py) against
// the contracts the code relies on: the two character symbols hold the same 42 item elements,
// the button holder's pages hold the 30 item buttons in category order with the paging buttons
// between them, the game timeline holds the units of the route with their editor-set
// parameters, and the item measures the script scales the item buttons with are the art's.

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = fs::path(PROJECT_ROOT_DIR) / "content";

json readJson(const fs::path& path) {
  std::ifstream in(path);
  // The third argument turns exceptions on, so a missing or malformed file throws and fails the
  // test instead of passing on a half-read value.
  return json::parse(in, nullptr, true, /*ignore_comments=*/true);
}

const json& library() {
  // Parsed on first use and kept until the program ends, which is what keeps the references and
  // pointers taken from it valid.
  static const json lib = readJson(kContent / "library.json");
  return lib;
}

const json& symbolNamed(const std::string& name) {
  static const json none;
  const json& symbols = library()["symbols"];
  // A const json must not be asked with [] for a key it lacks, hence the check first. An unknown
  // symbol gives a null value, which is_object tells apart.
  return symbols.contains(name) ? symbols[name] : none;
}

// Instance names placed on a keyframe, in order.
std::vector<std::string> namesOn(const json& keyframe) {
  // Placements without a name are left out, so a position in this list is not a depth; only the
  // order among the named ones holds.
  std::vector<std::string> names;
  if (keyframe.contains("placements"))
    for (const json& p : keyframe["placements"])
      if (p.contains("name")) names.push_back(p["name"]);
  return names;
}

const json* placementNamed(const json& keyframe, const std::string& name) {
  for (const json& p : keyframe["placements"])
    if (p.value("name", "") == name) return &p;
  // The caller has to test for null before using the result. When a name occurs twice, the first
  // placement is the one returned.
  return nullptr;
}

TEST(GameLibrary, BothCharactersHoldTheSameFortyTwoItemElements) {
  std::set<std::string> expected(fclass::bodies::CharacterItems::names().begin(),
                                 fclass::bodies::CharacterItems::names().end());
  // The set drops repeats, so a name listed twice by the code would show here as fewer than 42.
  ASSERT_EQ(expected.size(), 42u);
  std::vector<std::string> orders[2];
  int i = 0;
  for (const char* symbol : {"Character_", "CharacterPlaceholder_"}) {
    const json& s = symbolNamed(symbol);
    ASSERT_TRUE(s.is_object()) << symbol;
    for (const std::string& name : namesOn(s["frames"][0]))
      if (name.rfind("item_", 0) == 0) orders[i].push_back(name);
    // A set does not see repeats, so the count is compared separately on the next line.
    EXPECT_EQ(std::set<std::string>(orders[i].begin(), orders[i].end()), expected) << symbol;
    EXPECT_EQ(orders[i].size(), 42u) << symbol << ": an element placed twice";
    ++i;
  }
  // The same depth order, so the kept body looks on the end screen as it did when dressed.
  EXPECT_EQ(orders[0], orders[1]);
  EXPECT_EQ(symbolNamed("Character_").value("extends", ""), "fclass.bodies::DressUpBody");
  EXPECT_EQ(symbolNamed("CharacterPlaceholder_").value("extends", ""), "fclass.bodies::ReplaceBodyDressUp");
}

TEST(GameLibrary, ThePlaceholderWearsOnlyTheDefaultSet) {
  for (const json& p : symbolNamed("CharacterPlaceholder_")["frames"][0]["placements"]) {
    std::string name = p.value("name", "");
    if (name.rfind("item_", 0) != 0) continue;
    // A placement without a visible entry counts as shown, so all the other items have to carry
    // visible = false.
    EXPECT_EQ(p.value("visible", true), name == "item_31_1_1") << name;
  }
}

TEST(GameLibrary, TheHolderPagesHoldTheItemButtonsByCategoryWithPagingBetweenThem) {
  const json& frames = symbolNamed("ItemButtons_")["frames"];
  ASSERT_EQ(frames.size(), 5u);  // one page per category button
  // Six items to a page: item 8 is on page (8 - 1) / 6 + 1 = 2. Item 31, the default set, has no
  // button.
  const std::vector<std::vector<int>> pages = {{1, 2, 3, 4, 5, 6},       {7, 8, 9, 10, 11, 12},
                                               {13, 14, 15, 16, 17, 18}, {19, 20, 21, 22, 23, 24},
                                               {25, 26, 27, 28, 29, 30}};
  for (size_t page = 0; page < pages.size(); ++page) {
    std::vector<std::string> names = namesOn(frames[page]);
    std::vector<std::string> buttons;
    for (const std::string& n : names)
      if (n.rfind("item_", 0) == 0) buttons.push_back(n);
    std::vector<std::string> expected;
    for (int item : pages[page]) expected.push_back("item_" + std::to_string(item) + "_1");
    // Lists rather than sets are compared, so the buttons also have to stand in this order.
    EXPECT_EQ(buttons, expected) << "page " << page + 1;
    bool has_next = std::count(names.begin(), names.end(), "nextMove") == 1;
    bool has_prev = std::count(names.begin(), names.end(), "prevMove") == 1;
    // The page index starts at 0: the first page has only nextMove, the last only prevMove, and
    // the three between have both.
    EXPECT_EQ(has_next, page + 1 < pages.size()) << "page " << page + 1;
    EXPECT_EQ(has_prev, page > 0) << "page " << page + 1;
  }
}

TEST(GameLibrary, TheGameTimelineHoldsTheRouteWithItsParameters) {
  const json& game = symbolNamed("Game_");
  ASSERT_EQ(game.value("extends", ""), "game_engine.main::Game");
  const json& frames = game["frames"];
  // Has to stop the test when it fails, since the loop below reads six frames by index.
  ASSERT_EQ(frames.size(), 6u);
  struct Expected {
    std::string symbol;
    int next_frame;  // -1: a screen that does not lead on
  };
  // The frame numbers start at 1 while the index here starts at 0: the title leads to 4, which is
  // Unit_Stor at index 3, then 5, then 6, and the end screen goes back to 1.
  const Expected units[] = {{"TitleScreen_", 4}, {"Credits_", -1}, {"LevelSelect_", -1},
                            {"Unit_Stor", 5},    {"dressupUnitz", 6}, {"EndScreen_", 1}};
  for (size_t f = 0; f < 6; ++f) {
    const json* unit = placementNamed(frames[f], "unit");
    ASSERT_NE(unit, nullptr) << "frame " << f + 1;
    EXPECT_EQ(unit->value("symbol", ""), units[f].symbol);
    const json& params = (*unit)["params"];
    EXPECT_EQ(params.value("transition_no", 0), 1) << units[f].symbol;
    if (units[f].next_frame >= 0) {
      // The fallback values in these checks are wrong on purpose, 0 here and true below, so a
      // parameter that is absent fails as well.
      EXPECT_EQ(params.value("next_frame", 0), units[f].next_frame) << units[f].symbol;
      EXPECT_FALSE(params.value("through_LS", true)) << units[f].symbol;  // never through the level select
    }
  }
  // The transition, the trail and the emitter stand over all six frames.
  for (const char* name : {"transition", "mouse_trail", "particles"}) {
    const json* p = placementNamed(frames[0], name);
    ASSERT_NE(p, nullptr) << name;
    // Placed once on the first frame and held for six. Without a duration entry it would count as
    // 1.
    EXPECT_EQ(p->value("duration", 1), 6) << name;
  }
  // The end screen's placeholder names the dress-up's frame.
  const json* holder = placementNamed(symbolNamed("EndScreen_")["frames"][0], "char");
  ASSERT_NE(holder, nullptr);
  // Frame 5 counted from 1, the place of dressupUnitz in the table above; the two have to change
  // together.
  EXPECT_EQ((*holder)["params"].value("unit", 0), 5);
}

TEST(GameLibrary, TheItemMeasuresOfTheScriptAreTheArts) {
  json measures = readJson(kContent / "tools" / "item-bounds.json");
  std::map<int, runtime::Rectangle> art;
  std::regex name(R"(^item_(\d+)_1_\d+$)");
  std::smatch m;
  for (const auto& entry : fs::directory_iterator(kContent / "art")) {
    if (entry.path().extension() != ".svg") continue;
    auto svg = runtime::SvgImporter::open(entry.path().string());
    for (const std::string& id : svg->elementIds()) {
      if (!std::regex_match(id, m, name)) continue;
      runtime::Rectangle r = svg->element(id)->bounds(true);
      int item = std::stoi(m[1]);
      // The first part is taken as it is. Growing an empty box instead would pull the corner 0, 0
      // into the result.
      if (!art.count(item)) {
        art[item] = r;
        continue;
      }
      runtime::Rectangle& u = art[item];
      double l = std::min(u.left(), r.left()), t = std::min(u.top(), r.top());
      // For parts at 100, 50 and 120, 30, both 40 by 40, the box becomes 100, 30 with a size of 60
      // by 60.
      u = {l, t, std::max(u.right(), r.right()) - l, std::max(u.bottom(), r.bottom()) - t};
    }
  }
  ASSERT_EQ(art.size(), 31u);
  ASSERT_EQ(measures.size(), 31u);
  for (const auto& [item, r] : art) {
    // An item the file lacks gives a null value of size 0, so the size check below stops the test
    // before the four numbers are read.
    const json& got = measures[std::to_string(item)];
    ASSERT_EQ(got.size(), 4u) << item;
    // The order is x, y, width, height. The tolerance leaves room for measures rounded to one
    // decimal, such as 12.3 for 12.34.
    EXPECT_NEAR(got[0].get<double>(), r.x, 0.05) << "item " << item << " x";
    EXPECT_NEAR(got[1].get<double>(), r.y, 0.05) << "item " << item << " y";
    EXPECT_NEAR(got[2].get<double>(), r.width, 0.05) << "item " << item << " width";
    EXPECT_NEAR(got[3].get<double>(), r.height, 0.05) << "item " << item << " height";
  }
}


// The class a symbol finally stands on: its `extends` followed through the library's symbols.
std::string baseClassOf(std::string symbol) {
  for (int depth = 0; depth < 20; ++depth) {
    const json& s = symbolNamed(symbol);
    if (!s.is_object()) return symbol;  // a registered class
    if (!s.contains("extends")) return symbol;  // the symbol binds the class of its own name
    symbol = s["extends"];
  }
  return "(a cycle of extends)";
}

// Every placement of a standard control, on any screen, is the smart class that does its job
// (a plain movie button there would be a shown control that does nothing).
TEST(GameLibrary, EveryStandardControlIsItsSmartClass) {
  const std::map<std::string, std::string> classes = {
      {"youtube_button", "game_engine.buttons::YouTubeButton"}, {"save_button", "game_engine.buttons::SaveButton"},
      {"next_button", "game_engine.buttons::NextButton"},       {"back_button", "game_engine.buttons::BackButton"},
      {"credits_button", "game_engine.buttons::CreditsButton"}, {"Music", "game_engine.buttons::SoundsButton"},
      {"Music2", "game_engine.buttons::MusicButton"}};
  std::map<std::string, int> seen;
  for (const auto& [symbol, body] : library()["symbols"].items()) {
    if (!body.contains("frames")) continue;
    for (const json& keyframe : body["frames"]) {
      if (!keyframe.contains("placements")) continue;
      for (const json& p : keyframe["placements"]) {
        auto it = classes.find(p.value("name", ""));
        if (it == classes.end() || !p.contains("symbol")) continue;
        ++seen[it->first];
        EXPECT_EQ(baseClassOf(p["symbol"]), it->second) << symbol << ": " << it->first;
      }
    }
  }
  for (const auto& [name, cls] : classes) EXPECT_GT(seen[name], 0) << name << " is placed nowhere";
}

}  // namespace
