#include <gtest/gtest.h>

#include <cstring>

#include "runtime/web/RgbaPixels.h"

namespace runtime::web {
namespace {

// A raster whose memory a canvas filled with its RGBA bytes.
Raster canvasWrote(const std::vector<uint8_t>& rgba, int width, int height) {
  Raster r(width, height, -3, 7);
  std::memcpy(r.pixels.data(), rgba.data(), rgba.size());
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

TEST(RgbaPixelsTest, AnAreaOfTheFrameComesOutStraightAndClippedToTheFrame) {
  Raster frame(3, 2);
  frame.pixels = {0xFF102030u, 0x80402010u, 0x00000000u, 0xFFFFFFFFu, 0xFF000000u, 0x40200000u};
  std::vector<uint8_t> area;
  RgbaPixels::fromRaster(frame, {1, 0, 5, 2}, area);  // runs past the right edge
  const std::vector<uint8_t> expected = {0x80, 0x40, 0x20, 0x80, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x80, 0, 0, 0x40};
  EXPECT_EQ(area, expected);
  RgbaPixels::fromRaster(frame, {3, 0, 6, 2}, area);
  EXPECT_TRUE(area.empty());
}

TEST(RgbaPixelsTest, OpaqueColoursSurviveTheWayThereAndBack) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 256; ++i) rgba.insert(rgba.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 255});
  Raster r = canvasWrote(rgba, 256, 1);
  RgbaPixels::rgbaToPixelsInPlace(r);
  std::vector<uint8_t> back;
  RgbaPixels::fromRaster(r, {0, 0, 256, 1}, back);
  EXPECT_EQ(back, rgba);
}

}  // namespace
}  // namespace runtime::web
