#include <gtest/gtest.h>

#include <cmath>

#include <cstring>

#include "runtime/web/RgbaPixels.h"

namespace runtime::web {
namespace {

// A raster whose memory a canvas filled with its RGBA bytes.
Raster canvasWrote(const std::vector<uint8_t>& rgba, int width, int height) {
  Raster r(width, height, -3, 7);
  std::memcpy(r.pixels().data(), rgba.data(), rgba.size());
  return r;
}

TEST(RgbaPixelsTest, CanvasBytesBecomePremultipliedRasterPixelsInPlace) {
  Raster r = canvasWrote({255, 0, 0, 255, 255, 255, 255, 128, 10, 20, 30, 0, 0, 0, 255, 64}, 2, 2);
  RgbaPixels::rgbaToPixelsInPlace(r);
  EXPECT_EQ(r.originX, -3);
  EXPECT_EQ(r.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(r.pixel(1, 0), 0x80808080u);
  EXPECT_EQ(r.pixel(0, 1), 0x00000000u);  // nothing shows of a transparent colour
  EXPECT_EQ(r.pixel(1, 1), 0x40000040u);
}

TEST(RgbaPixelsTest, PremultipliedPixelsBecomeStraightCanvasBytesInPlace) {
  Raster band(3, 2, 40, 12);
  band.pixels() = {0xFF102030u, 0x80402010u, 0x00000000u, 0xFFFFFFFFu, 0xFF000000u, 0x40200000u};
  RgbaPixels::pixelsToRgbaInPlace(band);
  const std::vector<uint8_t> expected = {0x10, 0x20, 0x30, 0xFF, 0x80, 0x40, 0x20, 0x80, 0, 0, 0, 0,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0x80, 0, 0, 0x40};
  EXPECT_EQ(std::vector<uint8_t>(band.data(), band.data() + band.byteSize()), expected);
  EXPECT_EQ(band.originX, 40);
}

TEST(RgbaPixelsTest, EveryChannelAndAlphaPremultipliesRoundedToNearest) {
  std::vector<uint8_t> rgba;
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c < 256; ++c) rgba.insert(rgba.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c), uint8_t(a)});
  Raster r = canvasWrote(rgba, 256, 256);
  RgbaPixels::rgbaToPixelsInPlace(r);
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c < 256; ++c) {
      auto rounded = [a](int v) { return uint32_t(std::lround(v * a / 255.0)); };
      uint32_t expected = (uint32_t(a) << 24) | (rounded(c) << 16) | (rounded(255 - c) << 8) | rounded(c);
      ASSERT_EQ(r.pixel(c, a), expected) << "channel " << c << ", alpha " << a;
    }
}

TEST(RgbaPixelsTest, OpaqueColoursSurviveTheWayThereAndBack) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 256; ++i) rgba.insert(rgba.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 255});
  Raster r = canvasWrote(rgba, 256, 1);
  RgbaPixels::rgbaToPixelsInPlace(r);
  RgbaPixels::pixelsToRgbaInPlace(r);
  EXPECT_EQ(std::vector<uint8_t>(r.data(), r.data() + r.byteSize()), rgba);
}

}  // namespace
}  // namespace runtime::web

namespace runtime::web {
namespace {

// The bands of an area cover it exactly, row after row, each within the limit (a single row
// wider than the limit is still one band: rows are never cut).
TEST(RgbaPixelsTest, AChangedAreaGoesOutInBandsOfWholeRowsWithinTheLimit) {
  struct Case {
    PixelRect area;
    int max_pixels;
    size_t bands;
  };
  const Case cases[] = {
      {{0, 0, 2048, 1536}, 256 * 1024, 12},  // a full frame at twice the pixels: 128 rows a band
      {{10, 20, 110, 70}, 256 * 1024, 1},    // a small area: one band, itself
      {{0, 0, 1000, 7}, 2500, 4},            // 2 rows a band, the last one shorter
      {{0, 0, 5000, 3}, 100, 3},             // rows wider than the limit: one row a band
      {{5, 5, 5, 50}, 100, 0},               // nothing to put
  };
  for (const Case& c : cases) {
    std::vector<PixelRect> bands = RgbaPixels::bands(c.area, c.max_pixels);
    ASSERT_EQ(bands.size(), c.bands) << c.area.x1 << "x" << c.area.y1;
    int y = c.area.y0;
    for (const PixelRect& b : bands) {
      EXPECT_EQ(b.x0, c.area.x0);
      EXPECT_EQ(b.x1, c.area.x1);
      EXPECT_EQ(b.y0, y);
      EXPECT_GT(b.y1, b.y0);
      EXPECT_TRUE(b.area() <= c.max_pixels || b.y1 - b.y0 == 1);
      y = b.y1;
    }
    if (!bands.empty()) EXPECT_EQ(y, c.area.y1);
  }
}

}  // namespace
}  // namespace runtime::web
