#include "runtime/render/Occluders.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

// A 10 x 10 raster, opaque but for a transparent notch in the top rows' middle and a
// half-transparent right column.
std::shared_ptr<const Raster> notched() {
  auto r = std::make_shared<Raster>(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      uint32_t p = 0xFF808080u;
      if (y < 3 && x >= 4 && x < 6) p = 0;
      if (x == 9) p = 0x80404040u;
      r->pixels()[static_cast<size_t>(y) * 10 + x] = p;
    }
  return r;
}

const DisplayObject* const kCover = reinterpret_cast<const DisplayObject*>(0x10);

class OccludersTest : public ::testing::Test {
 protected:
  void SetUp() override { occluders.reset({{kCover, cover, Matrix::translation(100, 50), true}}, {0, 0, 400, 300}); }
  std::shared_ptr<const Raster> cover = notched();
  Occluders occluders;
};

TEST_F(OccludersTest, HidesOnlyWhatLiesUnderOpaquePixels) {
  struct Case {
    PixelRect area;
    bool hidden;
  };
  const Case cases[] = {
      {{100, 53, 109, 60}, true},   // below the notch, left of the faint column
      {{100, 50, 104, 60}, true},   // left of the notch
      {{100, 50, 106, 60}, false},  // reaches into the notch
      {{105, 55, 110, 56}, false},  // reaches the half-transparent column
      {{99, 55, 101, 56}, false},   // starts left of the raster
      {{102, 58, 104, 61}, false},  // runs below it
      {{0, 0, 0, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(occluders.hides(c.area), c.hidden) << c.area.x0 << "," << c.area.y0 << " " << c.area.x1 << "," << c.area.y1;
}

TEST_F(OccludersTest, OnlyWhatIsWalkedBeforeTheCoverIsUnderIt) {
  occluders.passed(kCover);
  EXPECT_FALSE(occluders.hides({100, 53, 109, 60}));
}

TEST_F(OccludersTest, WhatWasHiddenMustStillBeHiddenAsTheCoverIsShownNow) {
  auto as = [&](Matrix place, bool exact) {
    return [=](const DisplayObject* node) { return Occluders::Shown{node, cover, place, exact}; };
  };
  auto gone = [](const DisplayObject*) { return Occluders::Shown{}; };
  EXPECT_TRUE(occluders.held(gone));  // nothing relied on it yet
  ASSERT_TRUE(occluders.hides({101, 54, 104, 57}));
  EXPECT_TRUE(occluders.held(as(Matrix::translation(100, 50), true)));
  EXPECT_TRUE(occluders.held(as(Matrix::translation(101, 50), true)));
  EXPECT_FALSE(occluders.held(as(Matrix::translation(102, 50), true)));  // moved off the area's left edge
  EXPECT_FALSE(occluders.held(gone));
  // Filtered, the cover needs a pixel of margin around what it hides.
  EXPECT_TRUE(occluders.held(as(Matrix::translation(100, 50), false)));
  EXPECT_FALSE(occluders.held(as(Matrix::translation(100, 51), false)));
  EXPECT_TRUE(occluders.held(as(Matrix::translation(90, 40) * Matrix::scaling(2, 2), false)));
}

// Pixels a backend keeps: summed up into runs there, band by band, as the page does.
class KeptPixels : public RasterImage {
 public:
  explicit KeptPixels(Raster pixels) : pixels_(std::move(pixels)) {}
  double id() const override { return 1; }
  void readPixels(int, int, uint32_t*) const override { ADD_FAILURE() << "an occluder's pixels read over"; }

 protected:
  OpaqueRuns opaqueRuns(int width, int first, int rows) const override {
    OpaqueRuns runs;
    for (int y = first; y < first + rows; ++y) {
      std::pair<int, int> best{0, 0};
      for (int x = 0, start = 0; x <= width; ++x) {
        bool opaque = x < width && Raster::alphaOf(pixels_.pixel(x, y)) == 255;
        if (!opaque && x - start > best.second - best.first) best = {start, x};
        if (!opaque) start = x + 1;
      }
      runs.push_back(best);
    }
    return runs;
  }

 private:
  Raster pixels_;
};

// A tall cover kept by the backend, with a hole in row 200: only the bands of rows asked are
// summed up, once for every Occluders that asks, and a hole far down still shows.
TEST(OccludersOfKeptPixels, SumUpOnlyTheBandsAskedOnceForAllAndExactly) {
  Raster pixels(40, 600);
  std::fill(pixels.pixels().begin(), pixels.pixels().end(), 0xFF808080u);
  pixels.pixels()[200 * 40 + 20] = 0xFE808080u;
  auto image = std::make_shared<const KeptPixels>(pixels);
  auto cover = std::make_shared<const Raster>(40, 600, image, 0, 0);
  Occluders first, second;
  for (Occluders* o : {&first, &second}) o->reset({{kCover, cover, Matrix::translation(0, 0), true}}, {0, 0, 40, 600});
  EXPECT_TRUE(first.hides({0, 0, 40, 10}));
  EXPECT_EQ(image->rowsSummedUp(), RasterImage::kRunBand) << "the first band only";
  EXPECT_TRUE(second.hides({0, 5, 40, 20}));
  EXPECT_EQ(image->rowsSummedUp(), RasterImage::kRunBand) << "the other occluders share the reading";
  EXPECT_FALSE(second.hides({10, 195, 30, 205})) << "the one pixel short of opaque";
  EXPECT_TRUE(second.hides({0, 201, 40, 255}));
  EXPECT_TRUE(first.hides({0, 200, 20, 201})) << "the row's longest run, left of the hole";
  EXPECT_FALSE(first.hides({21, 200, 40, 201})) << "only the longest run of a row counts";
  EXPECT_FALSE(first.hides({0, 0, 40, 600}));
  EXPECT_TRUE(first.hides({0, 500, 40, 600})) << "the last band, shorter than the others";
}

}  // namespace
}  // namespace runtime
