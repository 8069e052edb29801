#include <gtest/gtest.h>

#include "runtime/web/RgbaPixels.h"

namespace runtime::web {
namespace {

TEST(RgbaPixelsTest, CanvasBytesBecomePremultipliedRasterPixelsAtTheirOrigin) {
  const uint8_t rgba[] = {255, 0, 0, 255, 255, 255, 255, 128, 10, 20, 30, 0, 0, 0, 255, 64};
  Raster r = RgbaPixels::toRaster(rgba, 2, 2, -3, 7);
  EXPECT_EQ(r.originX, -3);
  EXPECT_EQ(r.originY, 7);
  EXPECT_EQ(r.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(r.pixel(1, 0), 0x80808080u);
  EXPECT_EQ(r.pixel(0, 1), 0x00000000u);  // nothing shows of a transparent colour
  EXPECT_EQ(r.pixel(1, 1), 0x40000040u);
}

TEST(RgbaPixelsTest, AnAreaOfTheFrameComesOutStraightAndClippedToTheFrame) {
  Raster frame(3, 2);
  frame.pixels = {0xFF102030u, 0x80402010u, 0x00000000u, 0xFFFFFFFFu, 0xFF000000u, 0x40200000u};
  std::vector<uint8_t> area = RgbaPixels::fromRaster(frame, {1, 0, 5, 2});  // runs past the right edge
  const std::vector<uint8_t> expected = {0x80, 0x40, 0x20, 0x80, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x80, 0, 0, 0x40};
  EXPECT_EQ(area, expected);
  EXPECT_TRUE(RgbaPixels::fromRaster(frame, {3, 0, 6, 2}).empty());
}

TEST(RgbaPixelsTest, OpaqueColoursSurviveTheWayThereAndBack) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 256; ++i) rgba.insert(rgba.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 255});
  Raster r = RgbaPixels::toRaster(rgba.data(), 256, 1, 0, 0);
  EXPECT_EQ(RgbaPixels::fromRaster(r, {0, 0, 256, 1}), rgba);
}

}  // namespace
}  // namespace runtime::web
