#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The game's own content played headless along the demo route (content/demo.script), as
// `./dev play` does without a display: preloader, title, story with a typed name, dress-up, end
// screen, save. The run's console, its screenshots, its display-tree dumps and the saved
// picture are checked against what the player did.

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What the script types on the story screen.
const std::string kTypedName = "mia";
// The items the script puts on last (after the reset): hair 5, outfit 11, shoes 17, tiara 20,
// bag 25.
const std::set<std::string> kLastDressed = {"item_5_1_1",  "item_5_1_2",  "item_11_1_1", "item_11_1_2",
                                            "item_17_1_1", "item_20_1_1", "item_25_1_1"};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // 3 bytes a pixel
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

std::vector<unsigned char> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Picture decodeJpeg(const fs::path& path) {
  std::vector<unsigned char> bytes = readBytes(path);
  Picture p;
  if (bytes.empty()) return p;
  tjhandle h = tjInitDecompress();
  int subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(h, bytes.data(), bytes.size(), &p.width, &p.height, &subsamp, &colorspace) == 0) {
    p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
    if (tjDecompress2(h, bytes.data(), bytes.size(), p.rgb.data(), p.width, 0, p.height, TJPF_RGB, 0) != 0) p = {};
  }
  tjDestroy(h);
  return p;
}

Picture decodePng(const fs::path& path) {
  std::vector<unsigned char> bytes = readBytes(path);
  Picture p;
  int channels = 0;
  unsigned char* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &p.width, &p.height, &channels, 3);
  if (!data) return {};
  p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

struct Box {
  int x, y, w, h;
};

// Mean difference per colour channel of two pictures over a box.
double meanDifference(const Picture& a, const Picture& b, Box box) {
  double sum = 0;
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x)
      for (int c = 0; c < 3; ++c) sum += std::abs(a.at(x, y)[c] - b.at(x, y)[c]);
  return sum / (3.0 * box.w * box.h);
}

// How many distinct colours (quantised to 32 levels a channel) a box holds.
size_t colourCount(const Picture& p, Box box) {
  std::set<int> colours;
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) colours.insert(p.at(x, y)[0] / 8 * 1024 + p.at(x, y)[1] / 8 * 32 + p.at(x, y)[2] / 8);
  return colours.size();
}

// ---- the dumped display tree ----

const json* findNode(const json& node, const std::function<bool(const json&)>& wanted) {
  if (!node.is_object()) return nullptr;  // no dump: the run ended before it
  if (wanted(node)) return &node;
  if (node.contains("children"))
    for (const json& child : node["children"])
      if (const json* found = findNode(child, wanted)) return found;
  return nullptr;
}

const json* byName(const json& root, const std::string& name) {
  return findNode(root, [&](const json& n) { return n.value("name", "") == name; });
}

// The unit the game shows and the frame it shows it on.
struct Shown {
  int document_frame = 0;
  int game_frame = 0;
  std::string unit_class;
};

Shown shownIn(const json& root) {
  Shown s;
  const json* document = findNode(root, [](const json& n) { return n.value("class", "") == "game_engine.main::Main"; });
  if (document) s.document_frame = document->value("currentFrame", 0);
  if (const json* game = byName(root, "game")) {
    s.game_frame = game->value("currentFrame", 0);
    if (const json* unit = byName(*game, "unit")) s.unit_class = unit->value("class", "");
  }
  return s;
}

// The item elements of a character node that are shown.
std::set<std::string> wornElements(const json& character) {
  std::set<std::string> worn;
  for (const json& child : character["children"]) {
    std::string name = child.value("name", "");
    if (name.rfind("item_", 0) == 0 && child.value("visible", false)) worn.insert(name);
  }
  return worn;
}

// ---- one run of the demo, shared by the tests ----

class DemoRouteTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One folder per process: test runners may run these tests side by side.
    dir_ = new fs::path(fs::path(testing::TempDir()) / ("demo_route_" + std::to_string(getpid())));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_ / "out");
    const std::string root = PROJECT_ROOT_DIR;
    std::string cmd = "cd '" + dir_->string() + "' && '" + DRESSUP_BINARY + "' --headless --seed 7 --content '" + root +
                      "/content' --script '" + root + "/content/demo.script' --save-dir out --url-log out/urls.log 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    std::string output;
    while (p && fgets(buf, sizeof buf, p)) output += buf;
    int raw = p ? pclose(p) : -1;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    console_ = new std::vector<std::string>;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) console_->push_back(line);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
    delete console_;
  }

  static fs::path out(const std::string& name) { return *dir_ / "out" / name; }
  static json dump(const std::string& shot) {
    std::ifstream in(out(shot + ".json"));
    return in ? json::parse(in) : json();
  }

  // The dumps of the script, in its order (one after every screenshot).
  static std::vector<std::string> shotNames() {
    std::vector<std::string> names;
    std::ifstream script(fs::path(PROJECT_ROOT_DIR) / "content" / "demo.script");
    for (std::string line; std::getline(script, line);)
      if (line.rfind("dump out/", 0) == 0) names.push_back(fs::path(line.substr(5)).stem().string());
    return names;
  }

  static fs::path* dir_;
  static int status_;
  static std::vector<std::string>* console_;
};

fs::path* DemoRouteTest::dir_ = nullptr;
int DemoRouteTest::status_ = -1;
std::vector<std::string>* DemoRouteTest::console_ = nullptr;

TEST_F(DemoRouteTest, TheRouteEndsWellWithoutAWarning) {
  EXPECT_EQ(status_, 0);
  for (const std::string& line : *console_) {
    EXPECT_EQ(line.find("Warning"), std::string::npos) << line;
    EXPECT_EQ(line.find("Error"), std::string::npos) << line;
  }
  for (const std::string& name : shotNames()) EXPECT_TRUE(fs::exists(out(name + ".png"))) << name;
}

TEST_F(DemoRouteTest, TheScreensFollowTheRouteInOrder) {
  std::vector<std::string> names = shotNames();
  ASSERT_GE(names.size(), 6u);
  // While the preloader is up, the document stays on its first frame.
  EXPECT_EQ(shownIn(dump(names[0])).document_frame, 1);
  // After play: the units in the order of the route, each shown at least once, none skipped
  // and none out of turn (no credits, no level select).
  std::vector<int> frames;
  std::vector<std::string> classes;
  for (const std::string& name : names) {
    Shown s = shownIn(dump(name));
    if (s.document_frame != 2) continue;
    if (frames.empty() || frames.back() != s.game_frame) {
      frames.push_back(s.game_frame);
      classes.push_back(s.unit_class);
    }
  }
  // The end screen's home button goes back four steps: to the title.
  EXPECT_EQ(frames, (std::vector<int>{1, 4, 5, 6, 1}));
  EXPECT_EQ(classes, (std::vector<std::string>{"TitleScreen_", "Unit_Stor", "dressupUnitz", "EndScreen_", "TitleScreen_"}));
}

TEST_F(DemoRouteTest, TheTypedNameStandsOnTheEndScreen) {
  json end = dump("10-end");
  const json* game = byName(end, "game");
  ASSERT_NE(game, nullptr);
  const json* unit = byName(*game, "unit");
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->value("class", ""), "EndScreen_");
  const json* field = byName(*unit, "textUsed");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->value("text", ""), kTypedName);
  // The story showed the same letters and the places still free, the next one marked apart.
  json story = dump("05-story");
  const json* typed = byName(story, "textUsed");
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->value("text", ""), kTypedName + std::string(10 - kTypedName.size(), '_'));
  ASSERT_TRUE(typed->contains("mark"));
  EXPECT_EQ((*typed)["mark"].value("begin", 0u), kTypedName.size());
  EXPECT_EQ((*typed)["mark"].value("end", 0u), kTypedName.size() + 1);
}

// The mark of the next place is seen: its colour lies on the name row, in one place's width
// to the right of the typed letters' middle, and nowhere else on the row.
TEST_F(DemoRouteTest, TheNextPlaceShowsInItsOwnColourOnTheStory) {
  json story = dump("05-story");
  const json* typed = byName(story, "textUsed");
  ASSERT_NE(typed, nullptr);
  ASSERT_TRUE(typed->contains("mark"));
  const auto color = (*typed)["mark"].value("color", 0u);
  const json& b = typed->at("bounds");
  Box row{static_cast<int>(b[0].get<double>()), static_cast<int>(b[1].get<double>()), static_cast<int>(b[2].get<double>()),
          static_cast<int>(b[3].get<double>())};
  Picture shot = decodePng(out("05-story.png"));
  ASSERT_EQ(shot.width, 1024);
  int count = 0, left = row.x + row.w, right = row.x;
  for (int y = row.y; y < row.y + row.h; ++y)
    for (int x = row.x; x < row.x + row.w; ++x) {
      const unsigned char* p = shot.at(x, y);
      int d = std::abs(p[0] - static_cast<int>(color >> 16 & 0xFF)) + std::abs(p[1] - static_cast<int>(color >> 8 & 0xFF)) +
              std::abs(p[2] - static_cast<int>(color & 0xFF));
      if (d > 40) continue;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  EXPECT_GT(count, 40) << "the mark is drawn";
  EXPECT_LT(right - left, row.w / 10) << "on one place only";
  EXPECT_GT(left, row.x + row.w / 2 - row.w / 10) << "after the three letters, the row being centred";
}

TEST_F(DemoRouteTest, TheEndScreenShowsWhatTheCharacterWoreInTheDressUp) {
  json dressup = dump("09-dressup-final"), end = dump("10-end");
  const json* dressed = byName(dressup, "char");
  const json* shown = byName(end, "char");
  ASSERT_NE(dressed, nullptr);
  ASSERT_NE(shown, nullptr);
  std::set<std::string> worn = wornElements(*dressed);
  EXPECT_EQ(worn, kLastDressed);
  EXPECT_EQ(wornElements(*shown), worn);
  // It is the dressed character itself that stands there, not the placeholder.
  EXPECT_EQ(shown->value("class", ""), "Character_");
  EXPECT_TRUE(shown->value("visible", false));
}

TEST_F(DemoRouteTest, TheSavedPictureShowsTheCharacterWithoutTheButtons) {
  fs::path saved;
  for (const auto& entry : fs::directory_iterator(*dir_ / "out"))
    if (entry.path().extension() == ".jpg") saved = entry.path();
  ASSERT_FALSE(saved.empty()) << "no picture was saved";
  Picture picture = decodeJpeg(saved);
  ASSERT_EQ(picture.width, 1024);
  ASSERT_EQ(picture.height, 768);
  Picture screen = decodePng(out("10-end.png"));
  ASSERT_EQ(screen.width, 1024);
  ASSERT_EQ(screen.height, 768);

  // The character's box on the end screen, from the dumped tree: the body symbol sits where
  // the placeholder stood and draws its art 567 to the right of and 100 below its origin.
  json end = dump("10-end");
  const json* character = byName(end, "char");
  ASSERT_NE(character, nullptr);
  Box body{static_cast<int>(character->value("x", 0.0)) + 567 + 20, static_cast<int>(character->value("y", 0.0)) + 100 + 20,
           260, 440};
  ASSERT_GE(body.x, 0);
  ASSERT_LE(body.x + body.w, 1024);
  // The picture holds the character as the screen showed it (JPEG keeps it close) ...
  EXPECT_LT(meanDifference(picture, screen, body), 6.0);
  // ... and a dressed character is a busy picture, not a plain backdrop.
  EXPECT_GT(colourCount(picture, body), 150u);

  // The save button is on the screen but not in the picture.
  const json* save = byName(end, "save_button");
  ASSERT_NE(save, nullptr);
  Box button{static_cast<int>(save->value("x", 0.0)) - 30, static_cast<int>(save->value("y", 0.0)) - 30, 60, 60};
  EXPECT_GT(meanDifference(picture, screen, button), 20.0);
}

// One press of the camera: one picture, one console line saying where it went, and the saved
// mark on the screen afterwards but not in the picture.
TEST_F(DemoRouteTest, TheSaveIsSeenAndHeardButNeverInThePicture) {
  std::vector<fs::path> saved;
  for (const auto& entry : fs::directory_iterator(*dir_ / "out"))
    if (entry.path().extension() == ".jpg") saved.push_back(entry.path());
  ASSERT_EQ(saved.size(), 1u) << "exactly one picture for the one press";
  int said = 0;
  for (const std::string& line : *console_)
    if (line.rfind("[Output] Picture saved: ", 0) == 0 && line.find(saved[0].filename().string()) != std::string::npos) ++said;
  EXPECT_EQ(said, 1);

  json saved_screen = dump("10b-end-saved");
  const json* mark = byName(saved_screen, "saved_mark");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->value("visible", false)) << "the mark shows after the save";
  Picture picture = decodeJpeg(saved[0]), before = decodePng(out("10-end.png")), after = decodePng(out("10b-end-saved.png"));
  ASSERT_EQ(after.width, 1024);
  // The top of the mark's card (it stands 120 x 90 above the camera, around (560, 588)), on the
  // stage's floor: the picture is the screen before the save there, and the screen after it is not.
  Box where{505, 546, 110, 30};
  EXPECT_LT(meanDifference(picture, before, where), 6.0);
  EXPECT_GT(meanDifference(after, before, where), 20.0);
}

// The items worn are marked on their buttons: after hair 3 and outfit 9, the outfits page marks 9 only.
TEST_F(DemoRouteTest, TheButtonsOfWornItemsAreMarked) {
  json dressed = dump("07-dressup-dressed");
  for (int item = 7; item <= 12; ++item) {
    SCOPED_TRACE(item);
    const json* button = byName(dressed, "item_" + std::to_string(item) + "_1");
    ASSERT_NE(button, nullptr);
    const json* mark = byName(*button, "worn_mark");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->value("visible", true), item == 9);
  }
}

}  // namespace
