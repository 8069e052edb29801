/*
 * Runs the built program as a child process in fresh temporary folders and judges it by exit
 * status, output and the files it leaves. One test makes a game, edits its art and its library as
 * parsed JSON, checks it, plays a scripted route headless and reads the dumps and the saved JPEG;
 * the order counts, since the route writes what the later assertions read. The other test edits
 * the library as plain text, so that it can work out the line number the fault message has to
 * carry.
 */
#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/host/ProgramRun.h"

// A new game made with `dressup new` from the dress-up template, changed as an author would
// (a third category, a fourth colour), passes the check and plays to the end screen, which shows
// the dressed figure and saves a picture of it, and goes home.

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::ProgramRun;

// The process id keeps test processes running side by side apart. Whatever an earlier run with the
// same id left is removed first, so no stale dump or picture can satisfy a test.
fs::path freshFolder(const std::string& name) {
  fs::path dir = fs::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The program runs with dir as its working directory, so relative names such as "cake" or
// "out/end.json" land there. The && keeps it from starting elsewhere when cd fails, and args stays
// unquoted so that the shell splits it into words.
ProgramRun dressup(const fs::path& dir, const std::string& args) {
  return test_support::runCommand("cd '" + dir.string() + "' && '" + DRESSUP_BINARY + "' " + args);
}

// A file that cannot be opened gives an empty string, not an error.
std::string readText(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// next command starts the program.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// The instance name is what the route clicks on and what findNamed looks for in a dump.
json placement(int id, const std::string& symbol, const std::string& name, double x, double y) {
  return {{"id", id}, {"symbol", symbol}, {"name", name}, {"x", x}, {"y", y}};
}

// The placements as a list whatever their number (a braced single json would be the element itself
// for some compilers).
json oneFrame(const std::string& base, const std::vector<json>& placements, int duration = 1) {
  // An explicit array keeps "placements" a list even when nothing is pushed; a default json would
  // stay null.
  json list = json::array();
  for (const json& p : placements) list.push_back(p);
  json frame = {{"placements", list}};
  if (duration > 1) frame["duration"] = duration;
  return {{"extends", base}, {"frames", json::array({frame})}};
}

// The y offset moves the drawing: the second glasses use the same element at -20, so their lenses,
// drawn at -70, end at -90.
json art(int id, const std::string& element, double y = 0) { return {{"id", id}, {"art", "art/game.svg#" + element}, {"y", y}}; }

// Glasses as category 3 (items 7 and 8, on a third page with a tab), and a purple as colour 4
// of the hats.
void changeTheGame(const fs::path& game) {
  std::string svg = readText(game / "art/game.svg");
  // The last closing tag is replaced by the new groups followed by the tag itself, which keeps
  // them inside the root element. Without such a tag rfind gives npos and replace throws.
  svg.replace(svg.rfind("</svg>"), 6,
              "  <g id=\"glasses\"><circle cx=\"-28\" cy=\"-70\" r=\"22\" fill=\"none\" stroke=\"#222222\" stroke-width=\"6\"/>"
              "<circle cx=\"28\" cy=\"-70\" r=\"22\" fill=\"none\" stroke=\"#222222\" stroke-width=\"6\"/></g>\n"
              "  <g id=\"swatch_purple\"><circle cx=\"0\" cy=\"0\" r=\"24\" fill=\"#8020C0\"/></g>\n</svg>\n");
  writeText(game / "art/game.svg", svg);

  // The last two arguments let parse throw on bad JSON and skip comments; the file written back
  // below therefore has none.
  json library = json::parse(readText(game / "library.json"), nullptr, true, true);
  json& symbols = library["symbols"];
  symbols["Glasses1_"] = oneFrame("game_engine.items::Item", {art(1, "glasses")}, 2);
  symbols["Glasses2_"] = oneFrame("game_engine.items::Item", {art(1, "glasses", -20)}, 2);
  // On the card the lenses are brought to the middle: -70 + 70 = 0. The second button's offset of
  // 50 keeps its glasses 20 higher, as on the figure.
  symbols["ItemGlasses1_"] = oneFrame("units.dressup.util::DressupButton", {art(1, "card"), art(2, "glasses", 70)}, 2);
  symbols["ItemGlasses2_"] = oneFrame("units.dressup.util::DressupButton", {art(1, "card"), art(2, "glasses", 50)}, 2);
  symbols["SwatchPurple_"] = oneFrame("units.dressup.util::DressupButton", {art(1, "swatch_purple")});
  symbols["Figure_"]["frames"][0]["placements"].push_back(placement(8, "Glasses1_", "item_7_1_1", 0, 0));
  symbols["Figure_"]["frames"][0]["placements"].push_back(placement(9, "Glasses2_", "item_8_1_1", 0, 0));
  // The swatch goes on the first page because the route clicks it before it turns to the third
  // tab.
  symbols["Holder_"]["frames"][0]["placements"].push_back(placement(7, "SwatchPurple_", "type_4_1_1", 210, 130));
  symbols["Holder_"]["frames"].push_back({{"placements", json::array({placement(21, "ItemGlasses1_", "item_7_1", 0, 0),
                                                                      placement(22, "ItemGlasses2_", "item_8_1", 100, 0)})}});
  symbols["Dressup_"]["frames"][0]["placements"].push_back(placement(10, "TabNeck_", "cat_3", 410, 40));
  for (json& key : symbols["Game_"]["frames"]) {
    // Asked first because operator[] on a non-const json would add the missing key as null and so
    // change the file.
    if (!key.contains("placements")) continue;
    for (json& p : key["placements"]) {
      // One inner list of item numbers per category; the new items 7 and 8 form the third.
      if (p.value("symbol", "") == "Dressup_") p["params"]["categories"] = json::array({{1, 2, 3}, {4, 5, 6}, {7, 8}});
    }
  }
  writeText(game / "library.json", library.dump(1));
}

// The waits give the page or screen opened by a click time to arrive. The first dump is taken
// while the figure is still being dressed, the second before the save, the third after going home.
const std::string kRoute =
    "wait 5\nclick next_button\nwait 60\n"
    "click item_1_1\nclick type_4_1_1\nclick cat_3\nwait 15\nclick item_8_1\nwait 2\ndump out/dressup.json\n"
    "click next_button\nwait 60\nshot out/end.png\ndump out/end.json\nclick save_button\nwait 5\n"
    "click home_button\nwait 60\ndump out/home.json\n";

// The node of that instance name, searched depth first.
const json* findNamed(const json& node, const std::string& name) {
  // The first match wins, a parent before its children. The pointer leads into the caller's tree,
  // so the parsed dump must outlive it.
  if (node.value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (const json& child : node["children"]) {
    if (const json* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

// A dump the route never wrote reads as empty text, on which parse throws and so fails the test.
json readDump(const fs::path& path) { return json::parse(readText(path)); }

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  uint32_t at(int x, int y) const {
    // Rows are packed without padding, three bytes a pixel: (400, 172) in a picture 800 wide
    // starts at (172 * 800 + 400) * 3 = 414000. Nothing checks the range, so callers assert the
    // size first.
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
  }
};

// An empty file or a failed decompression gives a Picture of width 0, which the caller's size
// assertion catches.
Picture decodeJpeg(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  Picture p;
  tjhandle h = tjInitDecompress();
  int subsamp = 0, colorspace = 0;
  if (!bytes.empty() && tjDecompressHeader3(h, bytes.data(), bytes.size(), &p.width, &p.height, &subsamp, &colorspace) == 0) {
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    // The pitch of 0 asks for tightly packed rows, the layout that Picture::at counts on.
    if (tjDecompress2(h, bytes.data(), bytes.size(), p.rgb.data(), p.width, 0, p.height, TJPF_RGB, 0) != 0) p = {};
  }
  tjDestroy(h);
  return p;
}

// Channels are compared one by one, because JPEG is lossy and shifts colours a little. With the
// tolerance of 40, a red of 0x80 accepts 0x58 to 0xA8.
bool near(uint32_t a, uint32_t b, int tolerance = 40) {
  for (int shift : {16, 8, 0}) {
    // Both sides become int before the subtraction, since an unsigned difference would wrap round
    // instead of going negative.
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

TEST(TemplateGame, ANewDressupGameChangedByItsAuthorPlaysToASavedPictureAndHome) {
  fs::path work = freshFolder("template_game");
  ProgramRun made = dressup(work, "new cake");
  ASSERT_EQ(made.status, 0) << made.output;
  ASSERT_TRUE(fs::exists(work / "cake/README.md"));
  // The untouched template is checked first, so that a fault found later must come from the edits.
  ProgramRun fresh = dressup(work, "--check-content cake");
  ASSERT_EQ(fresh.status, 0) << "the template passes the check as it is:\n" << fresh.output;

  changeTheGame(work / "cake");
  ProgramRun checked = dressup(work, "--check-content cake");
  ASSERT_EQ(checked.status, 0) << checked.output;
  EXPECT_EQ(checked.output.find("warning"), std::string::npos) << checked.output;

  writeText(work / "route.script", kRoute);
  ProgramRun played = dressup(work, "--headless --content cake --script route.script --save-dir saved");
  ASSERT_EQ(played.status, 0) << played.output;
  EXPECT_EQ(played.output.find(">>> Error"), std::string::npos) << played.output;

  json dressed = readDump(work / "out/dressup.json");
  const json* glasses = findNamed(dressed, "item_8_1_1");
  ASSERT_NE(glasses, nullptr);
  EXPECT_TRUE(glasses->value("visible", false)) << "the new category's button puts its item on";

  json end = readDump(work / "out/end.json");
  const json* body = findNamed(end, "char");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->value("class", ""), "Figure_") << "the dressed figure took the placeholder's place";
  // The search starts at the figure, not at the stage, so an item of that name elsewhere does not
  // count.
  for (const char* worn : {"item_1_1_1", "item_8_1_1"}) {
    const json* element = findNamed(*body, worn);
    ASSERT_NE(element, nullptr) << worn;
    EXPECT_TRUE(element->value("visible", false)) << worn;
  }

  Picture saved;
  // The file name is left open here. With no .jpg in the folder, saved keeps its width of 0 and
  // the next assertion fails.
  for (const auto& entry : fs::directory_iterator(work / "saved")) {
    if (entry.path().extension() == ".jpg") saved = decodeJpeg(entry.path());
  }
  ASSERT_EQ(saved.width, 800) << "a picture of the stage's own size";
  ASSERT_EQ(saved.height, 600);
  // The top hat's band (its colour child) in the new purple, at the figure's place (400, 330).
  EXPECT_TRUE(near(saved.at(400, 330 - 158), 0x8020C0)) << std::hex << saved.at(400, 172);
  EXPECT_TRUE(near(saved.at(400, 330 - 200), 0x3B3B4F)) << "the hat itself" << std::hex << saved.at(400, 130);
  EXPECT_FALSE(near(saved.at(120, 550), 0xFF8A5C)) << "no buttons in the picture";

  json home = readDump(work / "out/home.json");
  const json* unit = findNamed(home, "unit");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->value("class", ""), "Title_") << "the home button led back to the title";
}

}  // namespace

namespace {

TEST(TemplateGame, ADesignFaultFoundByPlayingNamesTheSymbolsPlace) {
  fs::path work = freshFolder("template_design_fault");
  ASSERT_EQ(dressup(work, "new game").status, 0);
  std::string text = readText(work / "game/library.json");
  const std::string transition = R"("symbol": "Transition_")";
  ASSERT_NE(text.find(transition), std::string::npos);
  // The new value is a well-formed class name, so the JSON still parses and the fault is one of
  // design, not of syntax.
  text.replace(text.find(transition), transition.size(), R"("symbol": "runtime.display::Clip")");
  writeText(work / "game/library.json", text);
  const int game_line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("\"Game_\": {"), '\n'));

  ProgramRun r = dressup(work, "--check-content game");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("Object of type \"Game_\" expects a child with type \"game_engine.elements::Transition\". (at game/library.json:" +
                          std::to_string(game_line) + ":5, symbols.Game_)"),
            std::string::npos)
      << r.output;
}

}  // namespace
