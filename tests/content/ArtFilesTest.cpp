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

#include "runtime/art/ArtError.h"
#include "runtime/native/render/PngWriter.h"
#include "runtime/native/render/VectorRasterizer.h"
#include "runtime/art/svg/SvgImporter.h"

// Checks the game's own art in content/art against what its README promises and against what a
// player would see: every file imports, every documented piece is there, the character's item
// elements are exactly the named set and lie on the character, clothes cover what they must and
// never hide the face or the hands. With ART_PREVIEW_DIR set, the test also writes PNG sheets of
// the dressed character, the controls and the screens there, to be looked at.

namespace runtime {
namespace {

namespace fs = std::filesystem;

const fs::path kArtDir = fs::path(PROJECT_ROOT_DIR) / "content" / "art";
const Rectangle kBodyArea{0, 0, 300, 560};
const Rectangle kScreen{0, 0, 1024, 768};

// How the pieces of a file are placed: on the body, on the screen, or around their own origin
// (so that a scale or rotation tween turns them about their centre).
enum class Frame { Body, Screen, Centred };

const std::map<std::string, Frame> kFileFrames = {
    {"character.svg", Frame::Body},     {"hair.svg", Frame::Body},
    {"outfits.svg", Frame::Body},       {"shoes.svg", Frame::Body},
    {"accessories.svg", Frame::Body},   {"bags.svg", Frame::Body},
    {"screens.svg", Frame::Screen},     {"buttons.svg", Frame::Centred},
    {"icons.svg", Frame::Centred},      {"decorations.svg", Frame::Centred},
    {"preloader.svg", Frame::Centred},
};

struct Piece {
  std::string file;
  std::string id;
};

// Pieces listed in the README: under a heading that names a file in backticks, every table row
// whose first cell is an id in backticks.
std::vector<Piece> documentedPieces() {
  std::ifstream in(kArtDir / "README.md");
  std::vector<Piece> pieces;
  std::string line, file;
  std::regex heading(R"(^#+ .*`([a-z_]+\.svg)`)");
  std::regex row(R"(^\|\s*`([A-Za-z0-9_]+)`\s*\|)");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, heading)) file = m[1];
    else if (!file.empty() && std::regex_search(line, m, row)) pieces.push_back({file, m[1]});
  }
  return pieces;
}

std::vector<std::string> artFiles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kArtDir))
    if (entry.path().extension() == ".svg") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::shared_ptr<const SvgImporter> open(const std::string& file) { return SvgImporter::open((kArtDir / file).string()); }

// Every item element of the character, by id, with the file it is drawn in.
std::map<std::string, std::shared_ptr<const VectorArt>> itemElements() {
  std::map<std::string, std::shared_ptr<const VectorArt>> found;
  std::regex name(R"(^item_\d+_1_\d+$)");
  for (const auto& [file, frame] : kFileFrames) {
    if (frame != Frame::Body || !fs::exists(kArtDir / file)) continue;
    auto svg = open(file);
    for (const std::string& id : svg->elementIds())
      if (std::regex_match(id, name)) found[id] = svg->element(id);
  }
  return found;
}

std::string element(int item, int part) { return "item_" + std::to_string(item) + "_1_" + std::to_string(part); }

// The elements of one item, part 1 first.
std::vector<std::shared_ptr<const VectorArt>> itemParts(int item) {
  auto all = itemElements();
  std::vector<std::shared_ptr<const VectorArt>> parts;
  for (int part = 1; all.count(element(item, part)); ++part) parts.push_back(all.at(element(item, part)));
  return parts;
}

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
    EXPECT_TRUE(kFileFrames.count(file)) << "no placement rule for this file";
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
    if ((item >= 1 && item <= 6) || (item >= 8 && item <= 12)) expected.insert(element(item, 2));
  }
  ASSERT_EQ(expected.size(), 42u);
  std::set<std::string> found;
  for (const auto& [id, art] : itemElements()) found.insert(id);
  EXPECT_EQ(found, expected);
}

TEST(ArtFilesTest, ItemElementsLieOnTheCharacter) {
  for (const auto& [id, art] : itemElements()) {
    Rectangle b = art->bounds(true);
    EXPECT_GE(b.left(), kBodyArea.left()) << id;
    EXPECT_GE(b.top(), kBodyArea.top()) << id;
    EXPECT_LE(b.right(), kBodyArea.right()) << id;
    EXPECT_LE(b.bottom(), kBodyArea.bottom()) << id;
  }
}

TEST(ArtFilesTest, PiecesSitWhereTheirFilePlacesThem) {
  for (const auto& [file, frame] : kFileFrames) {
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
const Spot kFace[] = {{"left pupil", 123, 154}, {"right pupil", 177, 154}, {"smile", 150, 194}};
const Spot kHands[] = {{"left hand", 77, 400}, {"right hand", 223, 400}};

TEST(ArtFilesTest, ItemsLeaveTheFaceAndHandsFree) {
  // The glasses sit on the eyes, and the back parts of the hair lie behind the whole body.
  std::set<std::string> exempt = {element(22, 1)};
  for (int hair = 1; hair <= 6; ++hair) exempt.insert(element(hair, 2));
  for (const auto& [id, art] : itemElements()) {
    if (exempt.count(id)) continue;
    for (const Spot& s : kFace) EXPECT_FALSE(art->hitTest(s.x, s.y)) << id << " covers the " << s.what;
  }
  for (int outfit = 7; outfit <= 12; ++outfit)
    for (const Spot& s : kHands) EXPECT_FALSE(anyHits(itemParts(outfit), s.x, s.y)) << outfit << " covers the " << s.what;
}

TEST(ArtFilesTest, EveryOutfitCoversTheLeotardAndTheDefaultSet) {
  auto leotard = open("character.svg")->element("body_leotard");
  auto underwear = itemParts(31);
  ASSERT_FALSE(underwear.empty());
  for (int outfit = 7; outfit <= 12; ++outfit) {
    auto parts = itemParts(outfit);
    ASSERT_FALSE(parts.empty()) << outfit;
    int sampled = 0, uncovered = 0;
    for (double x = 60; x <= 240; x += 3)
      for (double y = 240; y <= 420; y += 3) {
        if (!leotard->hitTest(x, y) && !anyHits(underwear, x, y)) continue;
        ++sampled;
        if (!anyHits(parts, x, y)) ++uncovered;
      }
    EXPECT_GT(sampled, 1000);  // the grid does sample the leotard and the set
    EXPECT_EQ(uncovered, 0) << "outfit " << outfit << " leaves the base showing";
  }
}

// ---- preview sheets (only with ART_PREVIEW_DIR)

void drawOver(Raster& canvas, const VectorArt& art, const Matrix& m) {
  Raster r = VectorRasterizer::rasterize(art, m, {});
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      int cx = x + r.originX, cy = y + r.originY;
      if (cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height) continue;
      uint32_t s = r.pixel(x, y);
      uint32_t sa = s >> 24;
      if (sa == 0) continue;
      uint32_t& d = canvas.pixels[static_cast<size_t>(cy) * canvas.width + cx];
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= std::min<uint32_t>(255, sc + dc * (255 - sa) / 255) << shift;
      }
      d = out;
    }
}

Raster blankCanvas(int w, int h, uint32_t colour) {
  Raster canvas(w, h);
  std::fill(canvas.pixels.begin(), canvas.pixels.end(), colour);
  return canvas;
}

const char* previewDir() { return std::getenv("ART_PREVIEW_DIR"); }

void save(const Raster& canvas, const std::string& name) {
  std::string error;
  std::string path = (fs::path(previewDir()) / name).string();
  EXPECT_TRUE(PngWriter::write(canvas, path, error)) << error;
}

// The depth order of the body's children, back to front, that the library follows.
std::vector<std::string> bodyLayers() {
  std::vector<std::string> order = {"body_shadow"};
  for (int h = 1; h <= 6; ++h) order.push_back(element(h, 2));
  order.insert(order.end(), {"body", "body_leotard"});
  for (int s = 13; s <= 18; ++s) order.push_back(element(s, 1));
  order.push_back(element(31, 1));
  for (int o = 8; o <= 12; ++o) order.push_back(element(o, 2));
  for (int o = 7; o <= 12; ++o) order.push_back(element(o, 1));
  for (int n : {19, 23}) order.push_back(element(n, 1));
  for (int b = 25; b <= 30; ++b) order.push_back(element(b, 1));
  for (int h = 1; h <= 6; ++h) order.push_back(element(h, 1));
  for (int n : {21, 22, 20, 24}) order.push_back(element(n, 1));
  return order;
}

void drawCharacter(Raster& canvas, const std::set<int>& worn, const Matrix& at) {
  auto items = itemElements();
  auto body = open("character.svg");
  std::regex name(R"(^item_(\d+)_1_\d+$)");
  std::smatch m;
  for (const std::string& id : bodyLayers()) {
    if (std::regex_match(id, m, name)) {
      if (worn.count(std::stoi(m[1])) && items.count(id)) drawOver(canvas, *items.at(id), at);
    } else if (body->hasElement(id)) {
      drawOver(canvas, *body->element(id), at);
    }
  }
}

TEST(ArtFilesTest, PreviewSheets) {
  if (!previewDir()) GTEST_SKIP() << "set ART_PREVIEW_DIR to write preview sheets";
  // Looks: each hairstyle with one outfit, shoes, bag and an accessory; then the plain looks.
  std::vector<std::set<int>> looks;
  const int accessories[] = {19, 20, 21, 22, 23, 24};
  for (int i = 0; i < 6; ++i) looks.push_back({1 + i, 7 + i, 13 + i, 25 + i, accessories[i]});
  looks.push_back({31});
  looks.push_back({});
  looks.push_back({1, 31, 19, 20});
  looks.push_back({6, 12, 16, 22, 24, 29});
  const double scale = 1.0;
  Raster sheet = blankCanvas(static_cast<int>(300 * scale * 5), static_cast<int>(570 * scale * 2), 0xFFF4EEF8);
  for (size_t i = 0; i < looks.size(); ++i) {
    double x = static_cast<double>(i % 5) * 300 * scale, y = static_cast<double>(i / 5) * 570 * scale;
    drawCharacter(sheet, looks[i], Matrix::translation(x, y + 5) * Matrix::scaling(scale, scale));
  }
  save(sheet, "character_looks.png");

  // Every item alone on the plain body, six to a row.
  Raster items = blankCanvas(6 * 150, 6 * 285, 0xFFFFFFFF);
  for (int item = 1; item <= 31; ++item) {
    int i = item - 1;
    drawCharacter(items, {item}, Matrix::translation((i % 6) * 150.0, (i / 6) * 285.0) * Matrix::scaling(0.5, 0.5));
  }
  save(items, "character_items.png");

  // Centred pieces of each file on a grid.
  for (const char* file : {"buttons.svg", "icons.svg", "decorations.svg", "preloader.svg"}) {
    if (!fs::exists(kArtDir / file)) continue;
    auto svg = open(file);
    const auto& ids = svg->elementIds();
    const int cell = 150, cols = 8;
    int rows = static_cast<int>((ids.size() + cols - 1) / cols);
    Raster grid = blankCanvas(cols * cell, std::max(1, rows) * cell, 0xFFD8D0E0);
    for (size_t i = 0; i < ids.size(); ++i) {
      auto art = svg->element(ids[i]);
      Rectangle b = art->bounds(true);
      double s = std::min(1.0, (cell - 10) / std::max(b.width, b.height));
      double cx = (static_cast<double>(i % cols) + 0.5) * cell, cy = (static_cast<double>(i / cols) + 0.5) * cell;
      drawOver(grid, *art, Matrix::translation(cx, cy) * Matrix::scaling(s, s));
    }
    save(grid, std::string(file) + ".png");
  }

  // Controls as the screens show them: a look with its icon on top, in its three looks.
  {
    auto buttons = open("buttons.svg"), icons = open("icons.svg");
    const std::pair<const char*, const char*> controls[] = {
        {"round_pink", "icon_next"},        {"round_blue", "icon_back"},         {"round_yellow", "icon_play"},
        {"round_blue", "icon_home"},        {"round_blue", "icon_replay"},       {"round_mint", "icon_reset"},
        {"round_blue", "icon_credits"},     {"round_lilac", "icon_music_on"},    {"round_lilac", "icon_music_off"},
        {"round_lilac", "icon_sound_on"},   {"round_lilac", "icon_sound_off"},   {"round_mint", "icon_random"},
        {"cat_button", "icon_cat_hair"},    {"cat_button", "icon_cat_outfit"},   {"cat_button", "icon_cat_shoes"},
        {"cat_button", "icon_cat_accessories"}, {"cat_button", "icon_cat_bag"},  {"page", "icon_page_next"},
        {"page", "icon_page_prev"},         {"round_mint", "icon_save"},         {"round_lilac", "icon_globe"},
        {"round_lilac", "icon_video"},      {"round_lilac", "icon_joystick"},    {"round_pink", "icon_heart"},
        {"round_yellow", "icon_star"},
    };
    const int cell = 110;
    const char* looks[] = {"_normal", "_hover", "_pressed"};
    Raster sheet = blankCanvas(9 * cell, 3 * 3 * cell, 0xFFFFF4F8);
    int i = 0;
    for (const auto& [look, icon] : controls) {
      for (int l = 0; l < 3; ++l) {
        double cx = (i % 9 + 0.5) * cell, cy = ((i / 9) * 3 + l + 0.5) * cell;
        drawOver(sheet, *buttons->element(std::string(look) + looks[l]), Matrix::translation(cx, cy));
        drawOver(sheet, *icons->element(icon), Matrix::translation(cx, cy + (l == 2 ? 2 : 0)));
      }
      ++i;
    }
    save(sheet, "controls.png");
  }

  // Mock-ups of the four screens with their pieces placed as the library is meant to place them.
  {
    auto screens = open("screens.svg"), deco = open("decorations.svg"), buttons = open("buttons.svg"),
         icons = open("icons.svg");
    auto control = [&](Raster& c, const std::string& look, const char* icon, double x, double y) {
      drawOver(c, *buttons->element(look + "_normal"), Matrix::translation(x, y));
      drawOver(c, *icons->element(icon), Matrix::translation(x, y));
    };
    Raster title = blankCanvas(1024, 768, 0xFF000000);
    drawOver(title, *screens->element("bg_title"), {});
    drawOver(title, *deco->element("title_logo"), Matrix::translation(512, 300));
    control(title, "round_pink", "icon_next", 512, 580);
    control(title, "round_blue", "icon_credits", 80, 690);
    control(title, "round_lilac", "icon_music_on", 850, 60);
    control(title, "round_lilac", "icon_sound_on", 950, 60);
    control(title, "round_lilac", "icon_globe", 740, 690);
    control(title, "round_lilac", "icon_video", 840, 690);
    control(title, "round_lilac", "icon_joystick", 940, 690);
    drawOver(title, *deco->element("portal_logo"), Matrix::translation(110, 60));
    save(title, "mock_title.png");

    Raster story = blankCanvas(1024, 768, 0xFF000000);
    drawOver(story, *screens->element("bg_story"), {});
    drawOver(story, *deco->element("name_panel"), Matrix::translation(512, 680));
    control(story, "round_pink", "icon_next", 940, 680);
    save(story, "mock_story.png");

    Raster dress = blankCanvas(1024, 768, 0xFF000000);
    drawOver(dress, *screens->element("bg_dressup"), {});
    drawOver(dress, *deco->element("items_panel"), Matrix::translation(250, 400));
    const char* cats[] = {"icon_cat_hair", "icon_cat_outfit", "icon_cat_shoes", "icon_cat_accessories", "icon_cat_bag"};
    for (int c = 0; c < 5; ++c)
      control(dress, "cat_button", cats[c], 70 + c * 90, 150);
    for (int b = 0; b < 6; ++b) {
      double x = 130 + (b % 3) * 120, y = 340 + (b / 3) * 120;
      drawOver(dress, *buttons->element(b == 1 ? "item_button_hover" : "item_button_normal"), Matrix::translation(x, y));
      auto parts = itemParts(1 + b);
      Rectangle u = parts[0]->bounds(true);
      for (const auto& part : parts) {
        Rectangle r = part->bounds(true);
        double l = std::min(u.left(), r.left()), t = std::min(u.top(), r.top());
        u = {l, t, std::max(u.right(), r.right()) - l, std::max(u.bottom(), r.bottom()) - t};
      }
      double s = std::min(76 / u.width, 76 / u.height);
      Matrix m = Matrix::translation(x, y) * Matrix::scaling(s, s) *
                 Matrix::translation(-(u.x + u.width / 2), -(u.y + u.height / 2));
      for (const auto& part : parts) drawOver(dress, *part, m);
    }
    control(dress, "page", "icon_page_next", 420, 540);
    drawCharacter(dress, {3, 9, 15, 21, 27}, Matrix::translation(567, 100));
    control(dress, "round_mint", "icon_random", 960, 300);
    control(dress, "round_mint", "icon_reset", 960, 400);
    control(dress, "round_yellow", "icon_next", 960, 690);
    drawOver(dress, *deco->element("stea_star"), Matrix::translation(717, 373));
    save(dress, "mock_dressup.png");

    Raster end = blankCanvas(1024, 768, 0xFF000000);
    drawOver(end, *screens->element("bg_end"), {});
    drawCharacter(end, {4, 11, 17, 20, 25}, Matrix::translation(180, 100));
    drawOver(end, *deco->element("name_panel"), Matrix::translation(700, 230) * Matrix::scaling(0.85, 0.85));
    drawOver(end, *deco->element("thumb_frame"), Matrix::translation(620, 440));
    drawOver(end, *deco->element("thumb_picture_1"), Matrix::translation(620, 440));
    drawOver(end, *deco->element("thumb_frame"), Matrix::translation(800, 440));
    drawOver(end, *deco->element("thumb_picture_2"), Matrix::translation(800, 440));
    drawOver(end, *deco->element("end_panel"), Matrix::translation(512, 700));
    control(end, "round_blue", "icon_home", 120, 700);
    control(end, "round_mint", "icon_save", 512, 700);
    control(end, "round_lilac", "icon_globe", 800, 700);
    control(end, "round_lilac", "icon_video", 900, 700);
    save(end, "mock_end.png");
  }

  // Screens, at half size.
  if (!fs::exists(kArtDir / "screens.svg")) return;
  auto screens = open("screens.svg");
  for (const std::string& id : screens->elementIds()) {
    Raster shot = blankCanvas(512, 384, 0xFF000000);
    drawOver(shot, *screens->element(id), Matrix::scaling(0.5, 0.5));
    save(shot, id + ".png");
  }
}

}  // namespace
}  // namespace runtime
