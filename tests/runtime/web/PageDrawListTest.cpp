#include "runtime/web/PageDrawList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "runtime/art/VectorArt.h"
#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Compositor.h"

namespace runtime::web {
namespace {

// Art becomes its ink box filled with its first item's colour.
class BoxBackend : public RasterBackend {
 public:
  Raster rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) override {
    Rectangle r = m.apply(art.inkBounds());
    int l = static_cast<int>(std::floor(r.x)), t = static_cast<int>(std::floor(r.y));
    Raster out(static_cast<int>(std::ceil(r.right())) - l, static_cast<int>(std::ceil(r.bottom())) - t, l, t);
    Color c = art.items().front().fill->color.transformed(ct);
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v * 255)); };
    std::fill(out.pixels.begin(), out.pixels.end(),
              (byte(c.a) << 24) | (byte(c.r * c.a) << 16) | (byte(c.g * c.a) << 8) | byte(c.b * c.a));
    return out;
  }
  Raster rasterizeText(const std::string&, const TextStyle&, double, double, const Matrix&, const ColorTransform&) override {
    return {};
  }
};

// What the page's compositor does with a list, in plain C++: each region filled with the
// background, then every draw that reaches it composited within it. Pixels are read where the
// list says they are.
class ListCompositor {
 public:
  std::set<double> textures;  // ids the "page" holds
  Raster canvas;

  void draw(const std::vector<double>& w) {
    int regions = int(w[0]), draws = int(w[1]), forgotten = int(w[2]);
    if (canvas.width != int(w[3]) || canvas.height != int(w[4])) canvas = Raster(int(w[3]), int(w[4]));
    size_t firstDraw = PageDrawList::kHeader + size_t(regions) * PageDrawList::kRegionWords;
    size_t firstForgotten = firstDraw + size_t(draws) * PageDrawList::kDrawWords;
    ASSERT_EQ(w.size(), firstForgotten + size_t(forgotten));
    for (int f = 0; f < forgotten; ++f) textures.erase(w[firstForgotten + f]);
    for (int r = 0; r < regions; ++r) {
      const double* a = &w[PageDrawList::kHeader + size_t(r) * PageDrawList::kRegionWords];
      PixelRect area{int(a[0]), int(a[1]), int(a[2]), int(a[3])};
      Compositor::fill(canvas, area, 0xFF000000u | uint32_t(w[5]));
      for (int d = int(a[4]); d < draws; ++d) composite(&w[firstDraw + size_t(d) * PageDrawList::kDrawWords], area);
    }
  }

 private:
  void composite(const double* d, const PixelRect& area) {
    textures.insert(d[0]);
    Raster source{int(d[2]), int(d[3])};
    const auto* pixels = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(d[1]));
    std::copy_n(pixels, source.pixels.size(), source.pixels.begin());
    Matrix m{d[5], d[6], d[7], d[8], d[9], d[10]};
    if (d[11] != 0) Compositor::overTransformed(canvas, source, m, d[4], true, area);
    else Compositor::over(canvas, source, int(m.tx), int(m.ty), d[4], area);
  }
};

std::shared_ptr<const VectorArt> square(uint32_t rgb, double size) {
  ShapeItem item;
  item.path.addRect(0, 0, size, size);
  item.fill = Paint::solid(Color::fromRgb(rgb));
  return VectorArt::make({item});
}

class PageDrawListTest : public ::testing::Test {
 protected:
  PageDrawListTest() { frameless.setKeepsFrame(false); }
  std::shared_ptr<DisplayContainer> place(uint32_t rgb, double size, double x, double y) {
    auto clip = make<DisplayContainer>();
    clip->addChild(std::make_shared<Shape>(square(rgb, size)));
    clip->setPosition(x, y);
    stage->addChild(clip);
    return clip;
  }
  // Renders a frame both ways: the list drawn over the page's kept picture must be the frame.
  void step(const char* what) {
    reference.render(*stage);
    frameless.render(*stage);
    list.pack(frameless);
    page.draw(list.words());
    EXPECT_EQ(page.canvas.pixels, reference.frame().pixels) << what;
  }

  std::shared_ptr<Stage> stage = Stage::create(200, 100);
  RetainedRenderer reference{std::make_shared<BoxBackend>()};
  RetainedRenderer frameless{std::make_shared<BoxBackend>()};
  PageDrawList list;
  ListCompositor page;
};

// A region left out, a draw that reaches it left out, a wrong place or alpha: the kept picture
// would differ from the frame at some step.
TEST_F(PageDrawListTest, TheListDrawnOverTheKeptPictureGivesTheFrame) {
  auto screen = place(0x3366CC, 150, 10, 10);
  auto small = place(0xFF0000, 20, 30, 30);
  step("first frame");
  small->setPosition(90.3, 40);
  step("moved");
  small->setAlpha(0.5);
  step("faded");
  small->setScaleX(2.5);
  small->setScaleY(2.5);
  step("zoomed (filtered from the raster it had)");
  step("at rest (drawn afresh)");
  stage->removeChild(screen);
  place(0x00FF00, 80, 100, 0);
  step("screen replaced");
  stage->setColor(0x202020);
  step("stage colour");
}

TEST_F(PageDrawListTest, WhatAnOpaqueCoverHidesIsLeftOutAndWhatItLeavesIsDrawn) {
  auto small = place(0xFF0000, 20, 30, 30);
  auto cover = place(0x00FF00, 120, 0, 0);
  step("first frame");
  small->setPosition(40, 40);
  step("moved under the cover");
  EXPECT_EQ(list.words()[1], 1) << "only the cover is drawn";
  small->setPosition(150, 40);
  step("moved out from under it");
  EXPECT_EQ(list.words()[1], 2);
  cover->setAlpha(0.9);
  step("the cover no longer opaque");
}

// A changed region larger than a tile is packed as tiles: those a growing cover hides draw only
// the cover, those at its edge what lies under it too.
TEST_F(PageDrawListTest, ACoverOverMostOfTheStageHidesTheTilesItCovers) {
  stage = Stage::create(600, 300);
  auto under = place(0xFF0000, 20, 40, 40);
  auto beside = place(0x0000FF, 20, 520, 40);
  auto cover = place(0x00FF00, 100, 0, 0);
  step("first frame");
  for (double scale : {2.0, 3.0, 4.0}) {
    cover->setScaleX(scale);
    cover->setScaleY(scale);
    under->setPosition(40 + scale, 40);
    beside->setPosition(520 - scale, 40);
    step("the cover grows, filtered from the raster it had");
  }
  step("the cover at rest, drawn afresh");
  under->setPosition(60, 60);
  beside->setPosition(500, 60);
  step("both moved");
  size_t draws = size_t(list.words()[1]);
  EXPECT_EQ(draws, 2u) << "the cover and the square beside it; the one under it is hidden";
}

TEST_F(PageDrawListTest, AQuietFrameHasNoRegionAndAMovedRasterKeepsItsId) {
  auto small = place(0xFF0000, 20, 30, 30);
  step("first frame");
  ASSERT_EQ(list.words()[1], 1);
  double id = list.words()[PageDrawList::kHeader + PageDrawList::kRegionWords];
  step("nothing changed");
  EXPECT_EQ(list.words()[0], 0) << "a quiet frame has nothing to draw";
  EXPECT_EQ(list.words().size(), size_t(PageDrawList::kHeader));
  small->setPosition(60, 30);
  step("moved");
  ASSERT_EQ(list.words()[1], 1);
  EXPECT_EQ(list.words()[PageDrawList::kHeader + list.words()[0] * PageDrawList::kRegionWords], id)
      << "the same raster, so the page's texture serves again";
}

TEST_F(PageDrawListTest, TheIdsOfRastersLetGoAreForgotten) {
  auto small = place(0xFF0000, 20, 30, 30);
  step("first frame");
  ASSERT_EQ(page.textures.size(), 1u);
  stage->removeChild(small);
  frameless.cache().clear();
  place(0x00FF00, 10, 5, 5);
  step("replaced");
  EXPECT_EQ(list.words()[2], 1) << "the red square's raster is gone";
  EXPECT_EQ(page.textures.size(), 1u);
  EXPECT_EQ(list.liveIds(), 1u);
}

}  // namespace
}  // namespace runtime::web
