#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GameArt.h"
#include "runtime/art/ArtError.h"
#include "runtime/art/svg/SvgImporter.h"

// Checks the game's own art in content/art against what its README promises and against what a
// player would see: every file imports, every documented piece is there, the character's item
// elements are exactly the named set and lie on the character, clothes cover what they must and
// never hide the face or the hands. The sheets to look at are content/tools/art-preview's.

namespace runtime {
namespace {

namespace fs = std::filesystem;

const fs::path kArtDir = fs::path(PROJECT_ROOT_DIR) / "content" / "art";
// The character's drawing area in its own units. The placement test repeats 300 and 560 as plain
// numbers and the preview sheets size their cells from them, so a new size has to be changed there
// too.
const Rectangle kBodyArea{0, 0, 300, 560};
const Rectangle kScreen{0, 0, 1024, 768};

using Frame = GameArt::Frame;
const GameArt kArt(kArtDir);

// The file is the bare name, such as hair.svg, which is also the form artFiles returns and
// kFileFrames uses, so the three can be compared directly.
struct Piece {
  std::string file;
  std::string id;
};

// Pieces listed in the README: under a heading that names a file in backticks, every table row
// whose first cell is an id in backticks.
std::vector<Piece> documentedPieces() {
  // A README that cannot be opened yields no lines and thus an empty list, which the import test
  // reports before it compares anything.
  std::ifstream in(kArtDir / "README.md");
  std::vector<Piece> pieces;
  std::string line, file;
  // Takes names of lowercase letters and underscores only. The match before the name is greedy, so
  // a heading that names two files counts for the last one.
  std::regex heading(R"(^#+ .*`([a-z_]+\.svg)`)");
  // The closing bar has to follow the id in backticks, so a row starting "| `icon_play` |" gives
  // icon_play, while title rows and the dashes under them do not match.
  std::regex row(R"(^\|\s*`([A-Za-z0-9_]+)`\s*\|)");
  std::smatch m;
  while (std::getline(in, line)) {
    // A heading that names no file leaves the current one in force, so rows below a plain
    // subheading still belong to the file above it. Rows before the first file heading are
    // dropped.
    if (std::regex_search(line, m, heading)) file = m[1];
    else if (!file.empty() && std::regex_search(line, m, row)) pieces.push_back({file, m[1]});
  }
  return pieces;
}

std::vector<std::string> artFiles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kArtDir))
    if (entry.path().extension() == ".svg") names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order; sorting keeps the order of failure messages the
  // same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

std::shared_ptr<const SvgImporter> open(const std::string& file) { return kArt.open(file); }
std::map<std::string, GameArt::ArtPtr> itemElements() { return kArt.itemElements(); }
std::string element(int item, int part) { return GameArt::element(item, part); }
std::vector<GameArt::ArtPtr> itemParts(int item) { return kArt.itemParts(item); }

// Treats the parts as one shape: a point counts as covered if at least one part covers it. An
// empty list covers nothing.
bool anyHits(const std::vector<std::shared_ptr<const VectorArt>>& arts, double x, double y) {
  return std::any_of(arts.begin(), arts.end(), [&](const auto& a) { return a->hitTest(x, y); });
}

TEST(ArtFilesTest, EveryFileImportsAndEveryDocumentedPieceIsThere) {
  std::vector<Piece> documented = documentedPieces();
  ASSERT_FALSE(documented.empty()) << "README lists no pieces";
  std::map<std::string, std::set<std::string>> byFile;
  for (const Piece& p : documented) byFile[p.file].insert(p.id);

  for (const std::string& file : artFiles()) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(GameArt::fileFrames().count(file)) << "no placement rule for this file";
    std::shared_ptr<const SvgImporter> svg;
    try {
      svg = open(file);
    } catch (const ArtError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    EXPECT_TRUE(byFile.count(file)) << "file not described in the README";
    for (const std::string& id : svg->elementIds()) {
      EXPECT_TRUE(byFile[file].count(id)) << "undocumented piece " << id;
      EXPECT_FALSE(svg->element(id)->empty()) << id << " draws nothing";
    }
  }
  for (const Piece& p : documented) {
    if (!fs::exists(kArtDir / p.file)) {
      ADD_FAILURE() << "README names a missing file " << p.file;
      continue;
    }
    EXPECT_TRUE(open(p.file)->hasElement(p.id)) << p.file << " lacks " << p.id;
  }
}

TEST(ArtFilesTest, TheCharacterHasExactlyTheFortyTwoItemElements) {
  std::set<std::string> expected;
  for (int item = 1; item <= 31; ++item) {
    expected.insert(element(item, 1));
    // Items 1 to 6 and 8 to 12 have a second part; item 7 and those from 13 on have one. That
    // makes 31 + 6 + 5 = 42.
    if ((item >= 1 && item <= 6) || (item >= 8 && item <= 12)) expected.insert(element(item, 2));
  }
  ASSERT_EQ(expected.size(), 42u);
  std::set<std::string> found;
  for (const auto& [id, art] : itemElements()) found.insert(id);
  // Comparing whole sets catches both a missing element and a surplus one, such as a second part
  // for item 7.
  EXPECT_EQ(found, expected);
}

TEST(ArtFilesTest, ItemElementsLieOnTheCharacter) {
  for (const auto& [id, art] : itemElements()) {
    // All four edges are compared separately, so a failure shows which side sticks out and by how
    // much.
    Rectangle b = art->bounds(true);
    EXPECT_GE(b.left(), kBodyArea.left()) << id;
    EXPECT_GE(b.top(), kBodyArea.top()) << id;
    EXPECT_LE(b.right(), kBodyArea.right()) << id;
    EXPECT_LE(b.bottom(), kBodyArea.bottom()) << id;
  }
}

TEST(ArtFilesTest, PiecesSitWhereTheirFilePlacesThem) {
  for (const auto& [file, frame] : GameArt::fileFrames()) {
    auto svg = open(file);
    for (const std::string& id : svg->elementIds()) {
      Rectangle b = svg->element(id)->bounds(true);
      SCOPED_TRACE(file + "#" + id);
      if (frame == Frame::Body) {
        EXPECT_TRUE(b.left() >= 0 && b.top() >= 0 && b.right() <= 300 && b.bottom() <= 560)
            << b.left() << "," << b.top() << " " << b.right() << "," << b.bottom();
      } else if (frame == Frame::Screen) {
        // Screen backgrounds fill the whole stage; overlays stay on it.
        // (a stroke along the edge may reach a little past it)
        EXPECT_TRUE(b.left() >= -4 && b.top() >= -4 && b.right() <= 1028 && b.bottom() <= 772)
            << b.left() << "," << b.top() << " " << b.right() << "," << b.bottom();
        if (id.rfind("bg_", 0) == 0) {
          for (double x : {1.0, 512.0, 1023.0})
            for (double y : {1.0, 384.0, 767.0}) EXPECT_TRUE(svg->element(id)->hitTest(x, y)) << x << "," << y;
        }
      } else {
        double size = std::max(b.width, b.height);
        double slack = std::max(3.0, 0.1 * size);
        EXPECT_NEAR(b.x + b.width / 2, 0, slack);
        EXPECT_NEAR(b.y + b.height / 2, 0, slack);
      }
    }
  }
}

TEST(ArtFilesTest, ButtonLooksAreLargeAndComeInThrees) {
  auto svg = open("buttons.svg");
  std::set<std::string> bases;
  // Only the last suffix is cut off, so round_pink_normal gives the base round_pink. Pieces
  // without one of the three suffixes are not held to the size rule.
  std::regex look(R"(^(.*)_(normal|hover|pressed)$)");
  std::smatch m;
  for (const std::string& id : svg->elementIds()) {
    if (!std::regex_match(id, m, look)) continue;
    bases.insert(m[1]);
    Rectangle b = svg->element(id)->bounds(false);
    EXPECT_GE(b.width, 64) << id;
    EXPECT_GE(b.height, 64) << id;
  }
  EXPECT_FALSE(bases.empty());
  // One look is enough to put its base in the set, so a button drawn only as _hover fails here for
  // the two others.
  for (const std::string& base : bases)
    for (const char* state : {"_normal", "_hover", "_pressed"}) EXPECT_TRUE(svg->hasElement(base + state)) << base << state;
}

TEST(ArtFilesTest, TheCoverHidesTheWholeScreenAroundItsCentre) {
  auto svg = open("decorations.svg");
  for (const char* id : {"cover_heart", "cover_screen"}) {
    auto art = svg->element(id);
    // Pixel centres from edge to edge of a 1024 x 768 stage whose middle is at the origin.
    for (int i = 0; i <= 16; ++i)
      for (int j = 0; j <= 12; ++j) {
        // 17 by 13 points. i = 0 gives -511.5 and i = 16 gives 511.5; j = 0 gives -383.5 and j =
        // 12 gives 383.5. The outermost points are the centres of the stage's corner pixels.
        double x = -511.5 + i * 1023.0 / 16, y = -383.5 + j * 767.0 / 12;
        EXPECT_TRUE(art->hitTest(x, y)) << id << " at " << x << "," << y;
      }
  }
}

// Points of the face that nothing but glasses may cover: the pupils and the middle of the smile;
// and the hands, which clothes leave free.
struct Spot {
  const char* what;
  double x, y;
};
// Coordinates of the body drawing, with left meaning the viewer's left. The pupils lie 27 units to
// either side of the middle line x = 150, the hands 73, so these numbers have to follow when the
// figure is redrawn.
const Spot kFace[] = {{"left pupil", 123, 154}, {"right pupil", 177, 154}, {"smile", 150, 194}};
const Spot kHands[] = {{"left hand", 77, 400}, {"right hand", 223, 400}};

TEST(ArtFilesTest, ItemsLeaveTheFaceAndHandsFree) {
  // The glasses sit on the eyes, and the back parts of the hair lie behind the whole body.
  std::set<std::string> exempt = {element(22, 1)};
  // Only the second parts are exempt; the front part of a hairstyle still has to leave the face
  // free.
  for (int hair = 1; hair <= 6; ++hair) exempt.insert(element(hair, 2));
  for (const auto& [id, art] : itemElements()) {
    if (exempt.count(id)) continue;
    for (const Spot& s : kFace) EXPECT_FALSE(art->hitTest(s.x, s.y)) << id << " covers the " << s.what;
  }
  // Items 7 to 12 are the outfits. Their parts are tested together, so a back part over a hand
  // fails as well.
  for (int outfit = 7; outfit <= 12; ++outfit)
    for (const Spot& s : kHands) EXPECT_FALSE(anyHits(itemParts(outfit), s.x, s.y)) << outfit << " covers the " << s.what;
}

TEST(ArtFilesTest, EveryOutfitCoversTheLeotardAndTheDefaultSet) {
  auto leotard = open("character.svg")->element("body_leotard");
  // Item 31 is the default set. An outfit has to hide it together with the leotard, so both make
  // up the base that is sampled below.
  auto underwear = itemParts(31);
  ASSERT_FALSE(underwear.empty());
  for (int outfit = 7; outfit <= 12; ++outfit) {
    auto parts = itemParts(outfit);
    ASSERT_FALSE(parts.empty()) << outfit;
    int sampled = 0, uncovered = 0;
    // A grid of 61 by 61 points, 3721 in all, over the trunk. A gap narrower than the step of 3
    // units can fall between the points.
    for (double x = 60; x <= 240; x += 3)
      for (double y = 240; y <= 420; y += 3) {
        // Points beside the base are not counted, so an outfit is free to end anywhere outside it.
        if (!leotard->hitTest(x, y) && !anyHits(underwear, x, y)) continue;
        ++sampled;
        if (!anyHits(parts, x, y)) ++uncovered;
      }
    EXPECT_GT(sampled, 1000);  // the grid does sample the leotard and the set
    EXPECT_EQ(uncovered, 0) << "outfit " << outfit << " leaves the base showing";
  }
}

}  // namespace
}  // namespace runtime
