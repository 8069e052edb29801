#include "runtime/web/PageDrawList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <unordered_map>

#include "runtime/art/VectorArt.h"
#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Filter.h"
#include "runtime/render/Compositor.h"
#include "runtime/render/InkBoxRaster.h"

namespace runtime::web {
namespace {

// The page's side of rasters it keeps (the canvases of CanvasRasterImage): pixels by id, and how
// often they were read into the program or summed up into opaque runs.
struct PageRasters {
  std::unordered_map<double, Raster> kept;
  double next = 1;
  int reads = 0;
  int runs = 0;
  std::unordered_map<double, int> runRows;  // rows summed up into opaque runs, by id
  int paints = 0;  // rasters painted into a kept layer on the page
  std::set<double> read;  // ids read over
};

class PageImage : public RasterImage {
 public:
  PageImage(std::shared_ptr<PageRasters> page, double id) : page_(std::move(page)), id_(id) {}
  ~PageImage() override { page_->kept.erase(id_); }
  double id() const override { return id_; }
  void readPixels(int width, int height, uint32_t* out) const override {
    ++page_->reads;
    page_->read.insert(id_);
    const Raster& r = page_->kept.at(id_);
    EXPECT_EQ(r.width, width);
    EXPECT_EQ(r.height, height);
    std::copy(r.pixels().begin(), r.pixels().end(), out);
  }

 protected:
  OpaqueRuns opaqueRuns(int, int first, int rows) const override {
    ++page_->runs;
    page_->runRows[id_] += rows;
    const Raster& r = page_->kept.at(id_);
    OpaqueRuns runs(static_cast<size_t>(rows));
    for (int y = first; y < first + rows; ++y) {
      int x = 0;
      while (x < r.width && Raster::alphaOf(r.pixel(x, y)) != 255) ++x;
      int end = x;
      while (end < r.width && Raster::alphaOf(r.pixel(end, y)) == 255) ++end;
      runs[size_t(y - first)] = x < r.width ? std::pair{x, end} : std::pair{0, 0};
    }
    return runs;
  }

 private:
  std::shared_ptr<PageRasters> page_;
  double id_;
};

// Art becomes its ink box filled with its first item's colour; with `page`, the page keeps the
// pixels and the raster is a handle to them, as the canvas backend's are.
class BoxBackend : public RasterBackend {
 public:
  explicit BoxBackend(std::shared_ptr<PageRasters> page = nullptr) : page_(std::move(page)) {}
  Raster rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) override {
    Raster out = test_support::inkBoxRaster(art, m, ct);
    if (!page_) return out;
    double id = page_->next++;
    Raster handle(out.width, out.height, std::make_shared<PageImage>(page_, id), out.originX, out.originY);
    page_->kept.emplace(id, std::move(out));
    return handle;
  }
  Raster rasterizeText(const std::string&, const TextStyle&, double, double, const Matrix&, const ColorTransform&) override {
    return {};
  }
  // Layers on the page too, painted there until the program reads them over.
  Raster createRaster(int w, int h, int x, int y) override {
    if (!page_) return RasterBackend::createRaster(w, h, x, y);
    double id = page_->next++;
    page_->kept.emplace(id, Raster(w, h, x, y));
    return Raster(w, h, std::make_shared<PageImage>(page_, id), x, y);
  }
  void paintAt(Raster& target, const Raster& source, int x, int y, double alpha, const PixelRect& clip) override {
    if (target.resident()) return RasterBackend::paintAt(target, source, x, y, alpha, clip);
    ++page_->paints;
    const Raster& from = source.image() ? page_->kept.at(source.image()->id()) : source;
    Compositor::over(page_->kept.at(target.image()->id()), from, x, y, alpha, clip);
  }

 private:
  std::shared_ptr<PageRasters> page_;
};

// What the page's compositor does with a list, in plain C++: each region filled with the
// background, then every draw that reaches it composited within it. Pixels are read where the
// list says they are: a kept raster by its image id, others at their address.
class ListCompositor {
 public:
  std::set<double> textures;  // ids the "page" holds
  std::set<double> ahead;     // of those, uploaded ahead of their first draw
  std::set<double> drawnAhead;  // ids drawn from a texture uploaded ahead
  Raster canvas;
  std::shared_ptr<PageRasters> page;

  void draw(const std::vector<double>& w) {
    int regions = int(w[0]), draws = int(w[1]), forgotten = int(w[2]), aheadCount = int(w[6]);
    if (canvas.width != int(w[3]) || canvas.height != int(w[4])) canvas = Raster(int(w[3]), int(w[4]));
    size_t firstDraw = PageDrawList::kHeader + size_t(regions) * PageDrawList::kRegionWords;
    size_t firstForgotten = firstDraw + size_t(draws) * PageDrawList::kDrawWords;
    size_t firstAhead = firstForgotten + size_t(forgotten);
    ASSERT_EQ(w.size(), firstAhead + size_t(aheadCount) * PageDrawList::kDrawWords);
    for (int f = 0; f < forgotten; ++f) {
      textures.erase(w[firstForgotten + f]);
      ahead.erase(w[firstForgotten + f]);
      uploaded.erase(w[firstForgotten + f]);
    }
    for (int r = 0; r < regions; ++r) {
      const double* a = &w[PageDrawList::kHeader + size_t(r) * PageDrawList::kRegionWords];
      PixelRect area{int(a[0]), int(a[1]), int(a[2]), int(a[3])};
      Compositor::fill(canvas, area, 0xFF000000u | uint32_t(w[5]));
      for (int d = int(a[4]); d < draws; ++d) composite(&w[firstDraw + size_t(d) * PageDrawList::kDrawWords], area);
    }
    // Uploaded ahead after the frame's draws: the pixels must be where the list says already.
    for (int k = 0; k < aheadCount; ++k) {
      const double* d = &w[firstAhead + size_t(k) * PageDrawList::kDrawWords];
      EXPECT_FALSE(textures.count(d[0]) && !ahead.count(d[0])) << "a raster drawn before is listed ahead";
      if (textures.insert(d[0]).second) {
        ahead.insert(d[0]);
        uploaded[d[0]] = pixelsOf(d);
      }
    }
  }

 private:
  std::unordered_map<double, Raster> uploaded;  // the texture of each id held, as uploaded

  Raster pixelsOf(const double* d) {
    Raster source{int(d[2]), int(d[3])};
    if (d[12] != 0) {
      EXPECT_TRUE(page && page->kept.count(d[12])) << "a kept raster the page does not have";
      EXPECT_EQ(d[1], 0);
      if (page && page->kept.count(d[12])) source.pixels() = page->kept.at(d[12]).pixels();
    } else {
      const auto* pixels = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(d[1]));
      std::copy_n(pixels, source.pixels().size(), source.pixels().begin());
    }
    return source;
  }

  // Drawn from the texture the id holds: one uploaded ahead is drawn as it was uploaded.
  void composite(const double* d, const PixelRect& area) {
    if (textures.insert(d[0]).second) uploaded[d[0]] = pixelsOf(d);
    if (ahead.count(d[0])) drawnAhead.insert(d[0]);
    const Raster& source = uploaded.at(d[0]);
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

// Run twice: rasters whose pixels the program holds, and rasters the page keeps (as the canvas
// backend's are), which must reach the page by their image without ever being read over.
class PageDrawListTest : public ::testing::TestWithParam<bool> {
 protected:
  PageDrawListTest() {
    frameless.setKeepsFrame(false);
    page.page = kept;
  }
  bool pageKeeps() const { return GetParam(); }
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
    EXPECT_EQ(page.canvas.pixels(), reference.frame().pixels()) << what;
    EXPECT_EQ(kept->reads, 0) << what << ": a kept raster read over for display";
  }

  std::shared_ptr<Stage> stage = Stage::create(200, 100);
  std::shared_ptr<PageRasters> kept = std::make_shared<PageRasters>();
  RetainedRenderer reference{std::make_shared<BoxBackend>()};
  RetainedRenderer frameless{std::make_shared<BoxBackend>(pageKeeps() ? kept : nullptr)};
  PageDrawList list;
  ListCompositor page;
};

INSTANTIATE_TEST_SUITE_P(WherePixelsAreKept, PageDrawListTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OnThePage" : "InTheProgram"; });

// A region left out, a draw that reaches it left out, a wrong place or alpha: the kept picture
// would differ from the frame at some step.
TEST_P(PageDrawListTest, TheListDrawnOverTheKeptPictureGivesTheFrame) {
  auto screen = place(0x3366CC, 150, 10, 10);
  auto small = place(0xFF0000, 20, 30, 30);
  // A layer of two squares, half see-through: painted into on the page when the page keeps rasters.
  auto layer = place(0xFFFF00, 16, 150, 60);
  layer->addChild(std::make_shared<Shape>(square(0x00FFFF, 8)));
  layer->setCacheAsBitmap(true);
  layer->setAlpha(0.5);
  step("first frame");
  if (pageKeeps()) EXPECT_GT(kept->paints, 0) << "the layer is painted on the page";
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

TEST_P(PageDrawListTest, WhatAnOpaqueCoverHidesIsLeftOutAndWhatItLeavesIsDrawn) {
  auto small = place(0xFF0000, 20, 30, 30);
  auto cover = place(0x00FF00, 120, 0, 0);
  step("first frame");
  small->setPosition(40, 40);
  step("moved under the cover");
  EXPECT_EQ(list.words()[1], 1) << "only the cover is drawn";
  if (pageKeeps()) EXPECT_GT(kept->runs, 0) << "the cover's opaque runs come from the page";
  small->setPosition(150, 40);
  step("moved out from under it");
  EXPECT_EQ(list.words()[1], 2);
  cover->setAlpha(0.9);
  step("the cover no longer opaque");
}

// A changed region larger than a tile is packed as tiles: those a growing cover hides draw only
// the cover, those at its edge what lies under it too.
TEST_P(PageDrawListTest, ACoverOverMostOfTheStageHidesTheTilesItCovers) {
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

// A screen built under a cover reaches the page ahead of its first draw, in quiet frames too,
// and the frame that uncovers it draws from that texture: the picture is the frame's all along.
TEST_P(PageDrawListTest, RastersBuiltUnderACoverAreListedAheadAndDrawnFromThemOnceUncovered) {
  auto cover = place(0x00FF00, 150, 0, 0);
  step("first frame");
  auto built = make<DisplayContainer>();
  built->addChild(std::make_shared<Shape>(square(0xFF0000, 20)));
  built->setPosition(30, 30);
  stage->addChildAt(built, 0);
  auto gone = make<DisplayContainer>();
  gone->addChild(std::make_shared<Shape>(square(0x0000FF, 10)));
  gone->setPosition(80, 60);
  stage->addChildAt(gone, 0);
  step("built under the cover");
  ASSERT_EQ(list.words()[6], 2) << "both listed ahead";
  EXPECT_EQ(list.words()[1], 1) << "only the cover is drawn";
  EXPECT_EQ(page.ahead.size(), 2u);
  step("a quiet frame");
  EXPECT_EQ(list.words()[0], 0);
  EXPECT_EQ(list.words()[6], 2) << "listed until drawn: the page may have had no room for them";
  EXPECT_TRUE(list.forPage());
  stage->removeChild(gone);
  frameless.cache().clear();
  step("one let go while hidden");
  EXPECT_EQ(list.words()[6], 1);
  cover->setPosition(100, 0);
  step("uncovered");
  EXPECT_EQ(list.words()[6], 0) << "drawn now: no longer listed";
  EXPECT_EQ(page.drawnAhead.size(), 1u) << "drawn from the texture uploaded ahead";
  EXPECT_EQ(page.ahead.size(), 1u) << "the one let go is forgotten with its texture";
  step("nothing changed");
  EXPECT_FALSE(list.forPage()) << "a quiet frame with nothing hidden has nothing for the page";
}

// Rasters the page keeps only: their opaque runs are what is read over from the page.
class PageKeptDrawListTest : public PageDrawListTest {};
INSTANTIATE_TEST_SUITE_P(WherePixelsAreKept, PageKeptDrawListTest, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return "OnThePage"; });

// Opaque runs are summed up only for a raster that can spare a draw by hiding a tile: one over a
// quarter of the frame with something under it there; and only once, though the renderer's
// occluders and the list both ask about it.
TEST_P(PageKeptDrawListTest, OpaqueRunsAreAskedOnlyWhereTheyMatterAndOnlyOnce) {
  stage = Stage::create(600, 300);
  place(0x3366CC, 300, 0, 0)->setScaleX(2);    // the backdrop: nothing under it
  auto under = place(0xFF0000, 20, 200, 20);   // under the cover
  place(0x00FF00, 300, 150, 0);                 // the cover, 300 x 300
  place(0xFFFF00, 95, 505, 252);                // small but holding the corner tile, over the backdrop
  step("first frame");
  for (double x : {220.0, 240.0}) {
    under->setPosition(x, 20);
    step("moved under the cover");
    EXPECT_EQ(list.words()[1], 1) << "only the cover is drawn";
  }
  ASSERT_EQ(kept->runRows.size(), 1u) << "only the cover's runs are asked";
  auto [id, rows] = *kept->runRows.begin();
  EXPECT_EQ(kept->kept.at(id).width, 300);
  EXPECT_LE(rows, 300) << "no row summed up twice";
}

TEST_P(PageDrawListTest, AQuietFrameHasNoRegionAndAMovedRasterKeepsItsId) {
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

TEST_P(PageDrawListTest, TheIdsOfRastersLetGoAreForgotten) {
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

// Where the program composites itself (a mask, a glow, and the whole page without the GPU),
// kept rasters are read over once and give the picture the program's own rasters give; a layer is
// painted on the page until the program must change its pixels.
TEST(PageKeptRasters, AreReadOverOnlyWhereTheProgramCompositesAndOnlyOnce) {
  auto stage = Stage::create(200, 100);
  auto kept = std::make_shared<PageRasters>();
  RetainedRenderer reference{std::make_shared<BoxBackend>()};
  RetainedRenderer frameless{std::make_shared<BoxBackend>(kept)};
  frameless.setKeepsFrame(false);
  auto place = [&](uint32_t rgb, double size, double x, double y) {
    auto clip = make<DisplayContainer>();
    clip->addChild(std::make_shared<Shape>(square(rgb, size)));
    clip->setPosition(x, y);
    stage->addChild(clip);
    return clip;
  };
  place(0x3366CC, 150, 10, 10);
  auto content = place(0xFF0000, 60, 20, 20);
  content->setMask(place(0x00FF00, 20, 30, 30));
  place(0x0000FF, 20, 150, 40)->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 10, 10, 2)});
  reference.render(*stage);
  frameless.render(*stage);
  int baked = kept->reads;
  EXPECT_GT(kept->paints, 0) << "the layers' content is painted on the page";
  EXPECT_GT(baked, 0) << "the mask and the glow are made from the pixels";
  ASSERT_EQ(kept->kept.size(), 1u) << "masked and glowing layers are changed here; their leaves are let go";
  EXPECT_EQ(kept->read.count(kept->kept.begin()->first), 0u) << "the plain backdrop is not read";

  // Without the GPU: the changed regions composited here, band by band.
  Raster band(200, 100);
  frameless.compositeArea(band, {0, 0, 200, 100});
  EXPECT_EQ(band.pixels(), reference.frame().pixels());
  int all = kept->reads;
  frameless.compositeArea(band, {0, 0, 200, 100});
  EXPECT_EQ(kept->reads, all) << "pixels read over once are kept";
  EXPECT_EQ(band.pixels(), reference.frame().pixels());
}

}  // namespace
}  // namespace runtime::web
