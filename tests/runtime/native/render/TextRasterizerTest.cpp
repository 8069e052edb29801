/*
 * Checks text from font choice to pixels: an authored font name is resolved through FontAliases,
 * TextRasterizer measures the styled text, and rasterize turns the same style into a Raster whose
 * pixels are inspected. Exact glyph shapes are not compared; the tests rely on relative sizes, the
 * leftmost visible column and the colour of fully opaque pixels. Measured widths also serve to
 * predict where aligned or marked text should land.
 */
#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <algorithm>

#include "runtime/native/render/TextRasterizer.h"
#include "runtime/render/FontAliases.h"

namespace runtime {
namespace {

// Pango substitutes another face when the wanted family is not installed, so the loaded font is
// described again to learn what was really picked. The family string belongs to that description
// and must be copied before it is freed.
std::string familyPangoPicks(const std::string& family) {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* ctx = pango_font_map_create_context(map);
  PangoFontDescription* want = pango_font_description_from_string(family.c_str());
  PangoFont* font = pango_font_map_load_font(map, ctx, want);
  PangoFontDescription* got = pango_font_describe(font);
  std::string name = pango_font_description_get_family(got);
  pango_font_description_free(got);
  g_object_unref(font);
  pango_font_description_free(want);
  g_object_unref(ctx);
  return name;
}

// Scans column by column and stops at the first pixel with alpha above 64, which passes over faint
// antialiased edges. Adding originX turns the raster column into a position in the drawing's
// coordinates; -1 means no ink.
int leftmostInk(const Raster& r) {
  for (int x = 0; x < r.width; ++x)
    for (int y = 0; y < r.height; ++y)
      if (Raster::alphaOf(r.pixel(x, y)) > 64) return x + r.originX;
  return -1;
}

TextStyle authored() {
  TextStyle s;
  s.font = "VAG Rounded";
  s.size = 45;
  s.color = 0xFFFFFF;
  s.bold = true;
  return s;
}

TEST(TextRasterizerTest, AuthoredRoundedFontMapsToAnInstalledFace) {
  EXPECT_EQ(FontAliases::resolve("vag rounded"), "Comfortaa");
  EXPECT_EQ(familyPangoPicks(FontAliases::resolve("VAG Rounded")), "Comfortaa");
  EXPECT_EQ(FontAliases::resolve("Arial"), "Arial");
  FontAliases::set("Handwriting", "DejaVu Sans");
  EXPECT_EQ(FontAliases::resolve("HANDWRITING"), "DejaVu Sans");
  // The aliases are shared by the whole process, so the added one is dropped before other tests
  // can see it.
  FontAliases::reset();
  EXPECT_EQ(FontAliases::resolve("Handwriting"), "Handwriting");
}

TEST(TextRasterizerTest, MeasuresGrowWithTextSpacingAndLines) {
  TextStyle s = authored();
  auto one = TextRasterizer::measure("Anna", s);
  EXPECT_GT(one.width, 60);
  EXPECT_GT(one.height, 40);
  EXPECT_GT(TextRasterizer::measure("Annabel", s).width, one.width);
  TextStyle spaced = s;
  spaced.letterSpacing = 10;
  // Spacing goes between letters: three gaps in four letters.
  EXPECT_NEAR(TextRasterizer::measure("Anna", spaced).width - one.width, 30, 3);
  auto two = TextRasterizer::measure("Anna\nBob", s);
  EXPECT_EQ(two.lines, 2);
  // The factor is 1.8 rather than 2 because the height need not double exactly with a second line.
  EXPECT_GT(two.height, 1.8 * one.height);
  TextStyle regular = s;
  regular.bold = false;
  EXPECT_NE(TextRasterizer::measure("Anna", regular).width, one.width);
}

TEST(TextRasterizerTest, WordWrapBreaksLongLinesInAMultilineBox) {
  TextStyle s = authored();
  s.size = 20;
  s.multiline = true;
  s.wordWrap = true;
  EXPECT_GE(TextRasterizer::measure("one two three four five six", s, 100).lines, 3);
  s.wordWrap = false;
  EXPECT_EQ(TextRasterizer::measure("one two three four five six", s, 100).lines, 1);
}

TEST(TextRasterizerTest, DrawsInItsColourAndAlignsInTheBox) {
  TextStyle s = authored();
  s.color = 0xFF0000;
  Raster left = TextRasterizer::rasterize("Anna", s, 400, 0, {}, {});
  ASSERT_FALSE(left.empty());
  uint32_t solid = 0;
  // Only fully covered pixels show the plain text colour; edge pixels carry partial alpha. With no
  // opaque pixel, solid stays 0 and the check fails.
  for (uint32_t p : left.pixels())
    if (Raster::alphaOf(p) == 255) solid = p;
  EXPECT_EQ(solid, 0xFFFF0000u);
  s.align = TextAlign::Center;
  Raster centre = TextRasterizer::rasterize("Anna", s, 400, 0, {}, {});
  s.align = TextAlign::Right;
  Raster right = TextRasterizer::rasterize("Anna", s, 400, 0, {}, {});
  int width = static_cast<int>(TextRasterizer::measure("Anna", s).width);
  EXPECT_LT(leftmostInk(left), 10);
  EXPECT_NEAR(leftmostInk(centre), (400 - width) / 2, 10);
  EXPECT_NEAR(leftmostInk(right), 400 - 2 - width, 10);
}

TEST(TextRasterizerTest, TintRecoloursTextAndMatrixMovesIt) {
  TextStyle s = authored();
  Raster r = TextRasterizer::rasterize("Anna", s, 0, 0, Matrix::translation(300, 200), ColorTransform::tint(0x0000FF));
  EXPECT_GE(leftmostInk(r), 300);
  EXPECT_LT(leftmostInk(r), 310);
  bool sawBlue = false;
  for (uint32_t p : r.pixels()) {
    if (Raster::alphaOf(p) == 255) {
      EXPECT_EQ(p, 0xFF0000FFu);
      // Without this flag a raster with no opaque pixel would pass, since the check in the loop
      // would never run.
      sawBlue = true;
    }
  }
  EXPECT_TRUE(sawBlue);
}

// The marked bytes are drawn in the mark's colour where the same text without a mark stands,
// and the rest in the text's colour: the mark changes no place of any letter.
TEST(TextRasterizerTest, AMarkedStretchIsDrawnInItsOwnColourInPlace) {
  TextStyle s = authored();
  s.align = TextAlign::Center;
  s.letterSpacing = 10;
  const std::string text = "mia_______";
  Raster plain = TextRasterizer::rasterize(text, s, 560, 64, {}, {});
  TextStyle marked = s;
  // Byte offsets with the end excluded: "mia" takes bytes 0 to 2, so 3 to 4 marks just the first
  // underscore.
  marked.markBegin = 3;
  marked.markEnd = 4;
  marked.markColor = 0x0000FF;
  Raster r = TextRasterizer::rasterize(text, marked, 560, 64, {}, {});
  ASSERT_EQ(r.pixels().size(), plain.pixels().size());
  // Starting values for an empty range: if no blue pixel is found, blue_right stays -1 and the
  // assertion after the loop stops the test.
  int blue_left = r.width, blue_right = -1, white = 0;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      uint32_t p = r.pixel(x, y);
      // Equal alpha at every pixel shows that the letters kept their shape and place, and only
      // colour differs.
      EXPECT_EQ(Raster::alphaOf(p), Raster::alphaOf(plain.pixel(x, y))) << x << "," << y;
      if (p == 0xFF0000FFu) {
        blue_left = std::min(blue_left, x);
        blue_right = std::max(blue_right, x);
      }
      if (p == 0xFFFFFFFFu) ++white;
    }
  ASSERT_GE(blue_right, 0) << "the mark is drawn";
  EXPECT_GT(white, 0) << "the rest keeps its colour";
  // The fourth place: right of "mia", one underscore wide.
  const double before = TextRasterizer::measure("mia", s).width, one = TextRasterizer::measure("_", s).width;
  // Centring leaves half of the free width on each side, after a gutter is taken off both ends of
  // 560. The left gutter is not added back, so start is a lower bound for the text's left edge.
  const double start = (560 - 2 * TextRasterizer::kGutter - TextRasterizer::measure(text, s).width) / 2;
  EXPECT_GT(blue_left, start + before);
  EXPECT_LT(blue_right - blue_left, one + 4);
}

}  // namespace
}  // namespace runtime
