/*
 * Checks the glow filter against a slow reference that applies the definition directly in doubles,
 * and checks the box blur by itself. One small test picture feeds both glow tests: the first
 * compares filter and reference over ten styles and allows one step per channel, the second
 * compares the filter with itself and demands equal pixels when transparent margins are added. The
 * blur test compares a whole plane with its rows and columns blurred one at a time, bit for bit.
 */
#include "runtime/render/GlowEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "runtime/render/BoxBlur.h"

namespace runtime {
namespace {

// An antialiased disc in a premultiplied colour beside an opaque square, on odd sizes so that
// neither side is a whole number of blur lanes.
Raster discAndSquare() {
  Raster r(23, 17, 5, -3);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      double d = std::hypot(x - 8.0, y - 8.0);
      // Coverage is full up to 5.5 pixels from the centre and gone from 6.5 on; at a distance of 6
      // it is 0.5, which gives an alpha of 128.
      double cover = std::clamp(6.5 - d, 0.0, 1.0);
      uint32_t a = static_cast<uint32_t>(std::lround(cover * 255));
      uint32_t p = (a << 24) | ((a * 200 / 255) << 16) | ((a * 40 / 255) << 8) | (a * 90 / 255);
      if (x >= 17 && x < 21 && y >= 10 && y < 15) p = 0xFF2080C0u;
      r.pixels()[static_cast<size_t>(y) * r.width + x] = p;
    }
  return r;
}

// The glow as its definition says, in doubles: a box of 2r+1 values around each place (none
// beyond the edges), across then down, once per pass; then the glow colour under the source
// (outer) or over it inside its shape (inner).
Raster definedGlow(const Raster& source, const GlowStyle& g) {
  // lround takes halves away from zero, so a blur of 7 has radius 4 and one of 25 has radius 13.
  int rx = std::max(0, static_cast<int>(std::lround(g.blurX / 2))), ry = std::max(0, static_cast<int>(std::lround(g.blurY / 2)));
  // Each pass spreads ink by one radius, so the picture grows by radius times passes on each side:
  // blur 10 with 4 passes adds 20, and 23 x 17 becomes 63 x 57.
  int passes = std::clamp(g.quality, 0, 15), mx = rx * passes, my = ry * passes;
  int w = source.width + 2 * mx, h = source.height + 2 * my;
  // An inner glow spreads from what the source does not cover, so the margin starts at 1. The box
  // below counts places beyond the buffer as 0, which darkens this margin, but over all passes
  // that reaches in by exactly the margin's width and so stops short of the source's own pixels.
  std::vector<double> a(static_cast<size_t>(w) * h, g.inner ? 1.0 : 0.0);
  auto at = [&](int x, int y) -> double& { return a[static_cast<size_t>(y) * w + x]; };
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      double sa = Raster::alphaOf(source.pixel(x, y)) / 255.0;
      at(x + mx, y + my) = g.inner ? 1 - sa : sa;
    }
  auto box = [&](int r, bool acrossRows) {
    std::vector<double> b = a;
    int n = acrossRows ? w : h;
    for (int line = 0; line < (acrossRows ? h : w); ++line)
      for (int i = 0; i < n; ++i) {
        double sum = 0;
        for (int j = std::max(0, i - r); j <= std::min(n - 1, i + r); ++j) sum += acrossRows ? at(j, line) : at(line, j);
        // The divisor stays at the full width near an edge: with radius 5, the first place sums 6
        // values and still divides by 11.
        b[acrossRows ? static_cast<size_t>(line) * w + i : static_cast<size_t>(i) * w + line] = sum / (2 * r + 1);
      }
    a = b;
  };
  for (int p = 0; p < passes; ++p) {
    if (rx > 0) box(rx, true);
    if (ry > 0) box(ry, false);
  }
  auto channel = [](uint32_t p, int shift) { return static_cast<double>((p >> shift) & 0xFF); };
  Raster out(w, h, source.originX - mx, source.originY - my);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t src = source.pixel(x - mx, y - my);
      // Strength is capped before alpha applies, so alpha bounds the glow: at strength 2 and alpha
      // 0.5, a coverage of 0.8 gives 1 and then 0.5, where a single cap at the end would give 0.8.
      double srcA = channel(src, 24) / 255, glowA = std::clamp(std::min(1.0, at(x, y) * g.strength) * g.alpha, 0.0, 1.0);
      uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        double gc = shift == 24 ? 255 * glowA : channel(g.color, shift) * glowA, sc = channel(src, shift), v;
        // Without knockout an inner glow leaves alpha as it was, since srcA times glowA plus srcA
        // times the rest is srcA.
        if (g.inner) v = g.knockout ? gc * srcA : gc * srcA + sc * (1 - glowA);
        else v = g.knockout ? gc * (1 - srcA) : sc + gc * (1 - srcA);
        pixel |= static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << shift;
      }
      out.pixels()[static_cast<size_t>(y) * w + x] = pixel;
    }
  return out;
}

struct GlowCase {
  const char* name;
  GlowStyle style;
};

class GlowDefinitionTest : public testing::TestWithParam<GlowCase> {};

TEST_P(GlowDefinitionTest, MatchesItsDefinitionWithinARoundingStep) {
  Raster source = discAndSquare();
  const GlowStyle& style = GetParam().style;
  Raster got = GlowEffect::apply(source, style), want = definedGlow(source, style);
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  EXPECT_EQ(got.originX, want.originX);
  EXPECT_EQ(got.originY, want.originY);
  int worst = 0, worstAt = 0;
  for (size_t i = 0; i < got.pixels().size(); ++i)
    for (int shift = 0; shift < 32; shift += 8) {
      int d = std::abs(static_cast<int>((got.pixels()[i] >> shift) & 0xFF) - static_cast<int>((want.pixels()[i] >> shift) & 0xFF));
      if (d > worst) worst = d, worstAt = static_cast<int>(i);
    }
  EXPECT_LE(worst, 1) << "at pixel " << worstAt % got.width << "," << worstAt / got.width;
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Styles, GlowDefinitionTest,
    testing::Values(GlowCase{"HoverGlow", {0xFFFFFF, 1, 10, 10, 4, 4, false, false}},
                    GlowCase{"AcrossOnlyTinted", {0x3366CC, 0.5, 8, 0, 2, 2, false, false}},
                    GlowCase{"DownOnlyStrong", {0xFF0000, 1, 0, 7, 6, 3, false, false}},
                    GlowCase{"Inner", {0x00FF00, 0.8, 6, 6, 2, 2, true, false}},
                    GlowCase{"OuterKnockout", {0xFFFFFF, 1, 6, 4, 3, 1, false, true}},
                    GlowCase{"InnerKnockout", {0x8040FF, 1, 4, 4, 2, 2, true, true}},
                    GlowCase{"NoPasses", {0xFFFFFF, 1, 10, 10, 2, 0, false, false}},
                    GlowCase{"PressedGlow", {0xFFFFFF, 1, 15, 15, 5, 5, false, false}},
                    GlowCase{"CategoryGlow", {0xFFFFFF, 1, 25, 15, 3, 2, false, false}},
                    // Sums past what whole numbers hold: blurred in floats.
                    GlowCase{"ManyPassesWide", {0xFFCC00, 1, 20, 20, 3, 15, false, false}}),
    [](const testing::TestParamInfo<GlowCase>& info) { return std::string(info.param.name); });

// An outer glow is blurred only around the source's ink: transparent margins around it, however
// wide and on whichever sides, change where the result lies and its size, never its pixels.
TEST(GlowEffectTest, TransparentMarginsChangeOnlyTheSize) {
  const GlowStyle styles[] = {{0xFFFFFF, 1, 10, 10, 4, 4, false, false},
                              {0x3366CC, 0.7, 25, 15, 3, 2, false, false},
                              {0xFF0000, 1, 9, 0, 6, 3, false, true}};
  struct Margins {
    int left, top, right, bottom;
  };
  const Margins margins[] = {{0, 0, 0, 0}, {3, 0, 0, 11}, {40, 2, 1, 35}};
  Raster ink = discAndSquare();
  for (const GlowStyle& style : styles) {
    Raster alone = GlowEffect::apply(ink, style);
    for (const Margins& m : margins) {
      // The origin moves back by the margins, so the ink keeps its place: with 40 columns on the
      // left, originX goes from 5 to -35.
      Raster wide(ink.width + m.left + m.right, ink.height + m.top + m.bottom, ink.originX - m.left, ink.originY - m.top);
      for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) wide.pixels()[(y + m.top) * wide.width + x + m.left] = ink.pixel(x, y);
      Raster got = GlowEffect::apply(wide, style);
      ASSERT_EQ(got.width, alone.width + m.left + m.right);
      ASSERT_EQ(got.height, alone.height + m.top + m.bottom);
      for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
          // The origins link the two results. With 40 columns on the left, x = 40 maps to column 0
          // of the lone glow, and smaller x to negative columns, which must read as transparent.
          int ax = x + got.originX - alone.originX, ay = y + got.originY - alone.originY;
          ASSERT_EQ(got.pixel(x, y), alone.pixel(ax, ay))
              << "blur " << style.blurX << ", margins " << m.left << "," << m.top << " at " << x << "," << y;
        }
    }
  }
}

// A lane of rows or columns blurred side by side gets the very bits a lone blur of each gets:
// the glow's pixels must not depend on where a line falls among the lanes.
TEST(BoxBlurTest, LinesBlurredSideBySideEqualEachLineAlone) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> value(0, 1);
  CoveragePlane plane(19, 13, 0);
  for (int y = 0; y < plane.height; ++y)
    for (int x = 0; x < plane.width; ++x) plane.row(y)[x] = value(random);

  CoveragePlane rows = plane;
  // With no radius down the columns, rows do not mix, so a plane of one row has to give the same
  // result.
  BoxBlur::apply(rows, 3, 0, 3);
  for (int y = 0; y < plane.height; ++y) {
    CoveragePlane alone(plane.width, 1, 0);
    std::copy(plane.row(y), plane.row(y) + plane.width, alone.row(0));
    BoxBlur::apply(alone, 3, 0, 3);
    for (int x = 0; x < plane.width; ++x) ASSERT_EQ(alone.row(0)[x], rows.row(y)[x]) << x << "," << y;
  }

  CoveragePlane columns = plane;
  BoxBlur::apply(columns, 0, 4, 2);
  for (int x = 0; x < plane.width; ++x) {
    CoveragePlane alone(1, plane.height, 0);
    for (int y = 0; y < plane.height; ++y) alone.row(y)[0] = plane.row(y)[x];
    BoxBlur::apply(alone, 0, 4, 2);
    for (int y = 0; y < plane.height; ++y) ASSERT_EQ(alone.row(y)[0], columns.row(y)[x]) << x << "," << y;
  }
}

}  // namespace
}  // namespace runtime
