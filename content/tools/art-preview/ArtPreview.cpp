// Writes PNG sheets of the game's art, to be looked at: the dressed character in several looks,
// every item alone, the pieces of each file, the controls in their three looks, mock-ups of the
// screens and the screens at half size.
//
//   build/art-preview OUT_DIR [ART_DIR]      (ART_DIR: content/art of the project by default)

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GameArt.h"
#include "runtime/art/ArtError.h"
#include "runtime/native/render/PngWriter.h"
#include "runtime/native/render/VectorRasterizer.h"

using namespace runtime;

namespace {

namespace fs = std::filesystem;

// GameArt has no default constructor, so the store stays empty until main fills it. gArt points
// into it and must be set before drawCharacter or writeSheets runs.
std::optional<GameArt> gArtStore;
const GameArt* gArt = nullptr;

// Rasterizes the art under m, then blends it source-over onto the canvas, clipping whatever falls
// outside. Colours are treated as premultiplied by alpha, so the source is added as it is and only
// the destination is scaled. With sa = 128, sc = 128 and dc = 255 the result is 128 + 255 * 127 /
// 255 = 255.
void drawOver(Raster& canvas, const VectorArt& art, const Matrix& m) {
  Raster r = VectorRasterizer::rasterize(art, m, {});
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      // The raster covers only its own area. Its origin says where pixel (0, 0) lies on the canvas
      // and may be negative, hence the bounds test that follows.
      int cx = x + r.originX, cy = y + r.originY;
      if (cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height) continue;
      uint32_t s = r.pixel(x, y);
      uint32_t sa = s >> 24;
      if (sa == 0) continue;
      uint32_t& d = canvas.pixels()[static_cast<size_t>(cy) * canvas.width + cx];
      uint32_t out = 0;
      // Alpha in the top byte goes through the same formula as the colours, so an opaque canvas
      // stays opaque.
      for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        // The cap at 255 keeps a channel's sum from carrying into the next channel's byte.
        out |= std::min<uint32_t>(255, sc + dc * (255 - sa) / 255) << shift;
      }
      d = out;
    }
}

// The top byte of the colour is alpha, as drawOver reads it. The sheets pass 0xFF there to get an
// opaque background.
Raster blankCanvas(int w, int h, uint32_t colour) {
  Raster canvas(w, h);
  std::fill(canvas.pixels().begin(), canvas.pixels().end(), colour);
  return canvas;
}

fs::path gOutDir;
// Counts the sheets that could not be written. Main turns any count above zero into exit status 1.
int gFailures = 0;

// A failed write is reported and counted but does not stop the run, so the remaining sheets are
// still attempted.
void save(const Raster& canvas, const std::string& name) {
  std::string path = (gOutDir / name).string();
  runtime::Result<void> written = PngWriter::write(canvas, path);
  if (written) {
    std::printf("%s\n", path.c_str());
  } else {
    std::fprintf(stderr, "art-preview: %s\n", written.reason().c_str());
    ++gFailures;
  }
}

// The depth order of the body's children, back to front, that the library follows.
std::vector<std::string> bodyLayers() {
  // Items 1 to 6 appear twice: part 2 goes behind the body here, and part 1 comes near the front
  // further down. An item part missing from this list is not drawn by drawCharacter, even when the
  // item is worn.
  std::vector<std::string> order = {"body_shadow"};
  for (int h = 1; h <= 6; ++h) order.push_back(GameArt::element(h, 2));
  order.insert(order.end(), {"body", "body_leotard"});
  for (int s = 13; s <= 18; ++s) order.push_back(GameArt::element(s, 1));
  order.push_back(GameArt::element(31, 1));
  for (int o = 8; o <= 12; ++o) order.push_back(GameArt::element(o, 2));
  for (int o = 7; o <= 12; ++o) order.push_back(GameArt::element(o, 1));
  for (int n : {19, 23}) order.push_back(GameArt::element(n, 1));
  for (int b = 25; b <= 30; ++b) order.push_back(GameArt::element(b, 1));
  for (int h = 1; h <= 6; ++h) order.push_back(GameArt::element(h, 1));
  for (int n : {21, 22, 20, 24}) order.push_back(GameArt::element(n, 1));
  return order;
}

// Walks bodyLayers from back to front, so later layers cover earlier ones. Item ids are drawn when
// their number is in worn and the art files contain them; other ids come from character.svg. An id
// found in neither place is passed over silently.
void drawCharacter(Raster& canvas, const std::set<int>& worn, const Matrix& at) {
  auto items = gArt->itemElements();
  auto body = gArt->open("character.svg");
  std::regex name(R"(^item_(\d+)_1_\d+$)");
  std::smatch m;
  for (const std::string& id : bodyLayers()) {
    // The item test comes first so that an item that is not worn is dropped here and cannot reach
    // the branch for plain body layers. The first capture is the item number, 3 in "item_3_1_2".
    if (std::regex_match(id, m, name)) {
      if (worn.count(std::stoi(m[1])) && items.count(id)) drawOver(canvas, *items.at(id), at);
    } else if (body->hasElement(id)) {
      drawOver(canvas, *body->element(id), at);
    }
  }
}

void writeSheets() {
  // Looks: each hairstyle with one outfit, shoes, bag and an accessory; then the plain looks.
  std::vector<std::set<int>> looks;
  const int accessories[] = {19, 20, 21, 22, 23, 24};
  // For i = 0 this gives items 1, 7, 13, 25 and 19; for i = 5 it gives 6, 12, 18, 30 and 24.
  for (int i = 0; i < 6; ++i) looks.push_back({1 + i, 7 + i, 13 + i, 25 + i, accessories[i]});
  looks.push_back({31});
  // An empty set shows the body with no items.
  looks.push_back({});
  looks.push_back({1, 31, 19, 20});
  looks.push_back({6, 12, 16, 22, 24, 29});
  const double scale = 1.0;
  // Five columns by two rows hold exactly the ten looks above. An eleventh would start at y =
  // 1140, below the sheet, and be clipped away unless the row count grows.
  Raster sheet = blankCanvas(static_cast<int>(300 * scale * 5), static_cast<int>(570 * scale * 2), 0xFFF4EEF8);
  for (size_t i = 0; i < looks.size(); ++i) {
    // The row comes from integer division before the cast: look 7 is in column 2, row 1, so x =
    // 600 and y = 570.
    double x = static_cast<double>(i % 5) * 300 * scale, y = static_cast<double>(i / 5) * 570 * scale;
    drawCharacter(sheet, looks[i], Matrix::translation(x, y + 5) * Matrix::scaling(scale, scale));
  }
  save(sheet, "character_looks.png");

  // Every item alone on the plain body, six to a row.
  Raster items = blankCanvas(6 * 150, 6 * 285, 0xFFFFFFFF);
  for (int item = 1; item <= 31; ++item) {
    int i = item - 1;
    // At half scale the 300 by 570 character cell becomes 150 by 285. Item 31 has i = 30 and
    // starts the sixth row at (0, 1425).
    drawCharacter(items, {item}, Matrix::translation((i % 6) * 150.0, (i / 6) * 285.0) * Matrix::scaling(0.5, 0.5));
  }
  save(items, "character_items.png");

  // Centred pieces of each file on a grid.
  for (const char* file : {"buttons.svg", "icons.svg", "decorations.svg", "preloader.svg"}) {
    if (!fs::exists(gArt->dir() / file)) continue;
    auto svg = gArt->open(file);
    const auto& ids = svg->elementIds();
    const int cell = 150, cols = 8;
    // Rounds up, so 9 pieces need (9 + 7) / 8 = 2 rows. The minimum of one row below keeps a file
    // without elements from asking for a canvas of zero height.
    int rows = static_cast<int>((ids.size() + cols - 1) / cols);
    Raster grid = blankCanvas(cols * cell, std::max(1, rows) * cell, 0xFFD8D0E0);
    for (size_t i = 0; i < ids.size(); ++i) {
      auto art = svg->element(ids[i]);
      Rectangle b = art->bounds(true);
      // Shrinks a large piece to leave a margin of 5 pixels on each side but never enlarges a
      // small one: a longest side of 280 gives 0.5, one of 70 stays at 1.
      double s = std::min(1.0, (cell - 10) / std::max(b.width, b.height));
      // These files draw their pieces around their own origin, so moving that origin to the middle
      // of the cell is enough to centre them. Piece 9 lands at (225, 225).
      double cx = (static_cast<double>(i % cols) + 0.5) * cell, cy = (static_cast<double>(i / cols) + 0.5) * cell;
      drawOver(grid, *art, Matrix::translation(cx, cy) * Matrix::scaling(s, s));
    }
    save(grid, std::string(file) + ".png");
  }

  // Controls as the screens show them: a look with its icon on top, in its three looks.
  {
    auto buttons = gArt->open("buttons.svg"), icons = gArt->open("icons.svg");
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
    // Nine controls fit across, and each band of controls takes three cells down, one per look.
    // Three bands give room for 27 controls, and the list has 25.
    Raster sheet = blankCanvas(9 * cell, 3 * 3 * cell, 0xFFFFF4F8);
    int i = 0;
    for (const auto& [look, icon] : controls) {
      for (int l = 0; l < 3; ++l) {
        // For i = 10 in the pressed look (l = 2), cx = 1.5 * 110 = 165 and cy = (3 + 2 + 0.5) *
        // 110 = 605.
        double cx = (i % 9 + 0.5) * cell, cy = ((i / 9) * 3 + l + 0.5) * cell;
        drawOver(sheet, *buttons->element(std::string(look) + looks[l]), Matrix::translation(cx, cy));
        // The icon is drawn after its button so that it lies on top, and moves down two pixels in
        // the pressed look only.
        drawOver(sheet, *icons->element(icon), Matrix::translation(cx, cy + (l == 2 ? 2 : 0)));
      }
      ++i;
    }
    save(sheet, "controls.png");
  }

  // Mock-ups of the four screens with their pieces placed as the library is meant to place them.
  {
    auto screens = gArt->open("screens.svg"), deco = gArt->open("decorations.svg"), buttons = gArt->open("buttons.svg"),
         icons = gArt->open("icons.svg");
    // Draws a control in its normal look, with x and y as the centre of both the button and the
    // icon.
    auto control = [&](Raster& c, const std::string& look, const char* icon, double x, double y) {
      drawOver(c, *buttons->element(look + "_normal"), Matrix::translation(x, y));
      drawOver(c, *icons->element(icon), Matrix::translation(x, y));
    };
    Raster title = blankCanvas(1024, 768, 0xFF000000);
    // The pieces of screens.svg are already in screen coordinates, so the background needs no
    // placement. It must be drawn first, since everything after it is painted over it.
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
      // Three buttons to a row: b = 4 is in column 1, row 1, at (250, 460).
      double x = 130 + (b % 3) * 120, y = 340 + (b / 3) * 120;
      drawOver(dress, *buttons->element(b == 1 ? "item_button_hover" : "item_button_normal"), Matrix::translation(x, y));
      auto parts = gArt->itemParts(1 + b);
      // Grows u from the first part to the union of all parts, so the item must have at least a
      // part 1.
      Rectangle u = parts[0]->bounds(true);
      for (const auto& part : parts) {
        Rectangle r = part->bounds(true);
        double l = std::min(u.left(), r.left()), t = std::min(u.top(), r.top());
        u = {l, t, std::max(u.right(), r.right()) - l, std::max(u.bottom(), r.bottom()) - t};
      }
      // Fits the union into a 76 pixel square, enlarging small items as well: 152 by 304 gives
      // min(0.5, 0.25) = 0.25.
      double s = std::min(76 / u.width, 76 / u.height);
      // Read from right to left: the union's centre moves to the origin, is scaled there, then
      // moves to the button's centre. Item art is in body coordinates, so without the first step
      // it would land off the button.
      Matrix m = Matrix::translation(x, y) * Matrix::scaling(s, s) *
                 Matrix::translation(-(u.x + u.width / 2), -(u.y + u.height / 2));
      // All parts share one matrix, which keeps them in register with each other.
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
    // Drawn after the frame at the same point, so the picture lies over it.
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
  if (!fs::exists(gArt->dir() / "screens.svg")) return;
  auto screens = gArt->open("screens.svg");
  for (const std::string& id : screens->elementIds()) {
    // Half of the 1024 by 768 screen, matching the 0.5 scale below.
    Raster shot = blankCanvas(512, 384, 0xFF000000);
    drawOver(shot, *screens->element(id), Matrix::scaling(0.5, 0.5));
    save(shot, id + ".png");
  }
}

}  // namespace

// Returns 2 for wrong usage, 1 when the folder, the art or any sheet failed, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: art-preview OUT_DIR [ART_DIR]\n");
    return 2;
  }
  gOutDir = argv[1];
  gArtStore.emplace(argc == 3 ? fs::path(argv[2]) : fs::path(PROJECT_ROOT_DIR) / "content" / "art");
  gArt = &*gArtStore;
  std::error_code ec;
  // With the error code overload a failure is reported below instead of thrown; a folder that
  // already exists is no error.
  fs::create_directories(gOutDir, ec);
  if (ec) {
    std::fprintf(stderr, "art-preview: cannot make %s: %s\n", gOutDir.c_str(), ec.message().c_str());
    return 1;
  }
  try {
    writeSheets();
  } catch (const ArtError& e) {
    // An art error ends the run at once, but sheets saved before it stay on disk.
    std::fprintf(stderr, "art-preview: %s\n", e.what());
    return 1;
  }
  return gFailures == 0 ? 0 : 1;
}
