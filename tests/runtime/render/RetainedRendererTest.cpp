#include "runtime/render/RetainedRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "runtime/art/VectorArt.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/render/InkBoxRaster.h"

namespace runtime {
namespace {

// A drawing library in miniature: art becomes its ink box filled with its first item's
// colour. Enough to show that the renderer needs nothing else.
class BoxBackend : public RasterBackend {
 public:
  Raster rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) override {
    ++artCalls;
    return test_support::inkBoxRaster(art, m, ct);
  }
  Raster rasterizeText(const std::string&, const TextStyle&, double, double, const Matrix&,
                       const ColorTransform&) override {
    return {};
  }
  int artCalls = 0;
};

std::shared_ptr<const VectorArt> square(uint32_t rgb, double size) {
  ShapeItem item;
  item.path.addRect(0, 0, size, size);
  item.fill = Paint::solid(Color::fromRgb(rgb));
  return VectorArt::make({item});
}

class RetainedRendererTest : public ::testing::Test {
 protected:
  std::shared_ptr<DisplayContainer> place(uint32_t rgb, double size, double x, double y) {
    auto clip = make<DisplayContainer>();
    clip->addChild(std::make_shared<Shape>(square(rgb, size)));
    clip->setPosition(x, y);
    stage->addChild(clip);
    return clip;
  }
  uint32_t at(int x, int y) const { return renderer.frame().pixelAt(x, y); }

  std::shared_ptr<Stage> stage = Stage::create(200, 100);
  std::shared_ptr<BoxBackend> backend = std::make_shared<BoxBackend>();
  RetainedRenderer renderer{backend};
};

TEST_F(RetainedRendererTest, DrawsThroughItsBackendAndRecompositesOnlyWhatMoved) {
  auto red = place(0xFF0000, 20, 10, 10);
  place(0x0000FF, 20, 100, 50);
  renderer.render(*stage);
  EXPECT_EQ(at(15, 15), 0xFFFF0000u);
  EXPECT_EQ(at(110, 60), 0xFF0000FFu);
  EXPECT_EQ(at(50, 50), 0xFFFFFFFFu);

  red->setPosition(40.4, 10);
  renderer.render(*stage);
  EXPECT_EQ(backend->artCalls, 2);  // moved from its cached raster
  EXPECT_EQ(at(15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(at(45, 15), 0xFFFF0000u);
  ASSERT_EQ(renderer.changedRegions().size(), 1u);
  EXPECT_EQ(renderer.changedRegions()[0], (Rectangle{10, 10, 50, 20}));

  RetainedRenderer fresh(std::make_shared<BoxBackend>());
  fresh.render(*stage);
  EXPECT_EQ(renderer.frame().pixels(), fresh.frame().pixels());
}

TEST_F(RetainedRendererTest, MasksAndGlowsAreMadeWithoutADrawingLibrary) {
  auto content = place(0xFF0000, 80, 0, 0);
  auto mask = place(0x00FF00, 20, 10, 10);
  content->setMask(mask);
  auto glowing = place(0x0000FF, 20, 150, 40);
  glowing->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 10, 10, 2)});
  renderer.render(*stage);
  EXPECT_EQ(at(15, 15), 0xFFFF0000u);  // the content where the mask is, not the mask's green
  EXPECT_EQ(at(50, 50), 0xFFFFFFFFu);
  EXPECT_EQ(at(155, 45), 0xFF0000FFu);
  uint32_t halo = at(172, 50);
  EXPECT_NE(halo, 0xFFFFFFFFu);
  EXPECT_EQ((halo >> 8) & 0xFF, 0xFFu);
  EXPECT_LT((halo >> 16) & 0xFF, 0xF0u);
}

// Buttons that will glow at a larger scale under the pointer, in a row drawn at 0.8.
struct LookingButtons {
  static FilterList glow() { return FilterList{std::make_shared<GlowFilter>(0xFFFFFF, 1, 10, 10, 4, 4)}; }
  std::shared_ptr<DisplayContainer> row = make<DisplayContainer>();
  std::vector<std::shared_ptr<DisplayContainer>> buttons;
  std::vector<std::shared_ptr<Shape>> faces;

  LookingButtons(Stage& stage, int count) {
    auto looks = std::make_shared<const ComingLooks>(ComingLooks{{glow(), 1.1, 1.1}});
    row->setPosition(20, 30);
    row->setScaleX(0.8);
    row->setScaleY(0.8);
    stage.addChild(row);
    for (int i = 0; i < count; ++i) {
      auto button = make<DisplayContainer>();
      faces.push_back(std::make_shared<Shape>(square(0x2040C0, 30)));
      button->addChild(faces.back());
      button->setPosition(60.0 * i, 0);
      button->setComingLooks(looks);
      row->addChild(button);
      buttons.push_back(button);
    }
  }
  // The pointer moves onto button i: it glows at its look's scale.
  void hover(int i) {
    buttons[i]->setFilters(glow());
    buttons[i]->setScaleX(1.1);
    buttons[i]->setScaleY(1.1);
  }
};

// The pointer moves onto button `i`, whose look was drawn ahead: the next frame (`frame`) draws no
// layer and shows what a renderer drawing everything afresh shows. Answers that renderer's stats.
template <class Frame>
RetainedRenderer::Stats hoverTakesItsLookFromTheCache(RetainedRenderer& renderer, LookingButtons& row, int i,
                                                      const Stage& stage, Frame frame) {
  row.hover(i);
  frame();
  EXPECT_EQ(renderer.stats().layersRendered, 0u);
  RetainedRenderer fresh(std::make_shared<BoxBackend>());
  fresh.render(stage);
  EXPECT_EQ(renderer.frame().pixels(), fresh.frame().pixels());
  return fresh.stats();
}

// The buttons' glows are drawn ahead, each over two quiet frames (content, then glow), none in a
// frame that drew anything nor in the one after it; a button taking its look is drawn from that
// raster, the very pixels a renderer drawing it afresh shows.
TEST_F(RetainedRendererTest, ComingLooksAreDrawnAheadInQuietFramesAndTakenFromTheCache) {
  LookingButtons row(*stage, 3);
  auto pointer = place(0xFF0000, 4, 0, 90);  // moves every frame, drawn once
  int x = 0;
  auto frame = [&] {
    pointer->setX(++x);
    renderer.render(*stage);
    return renderer.stats().looksPrepared;
  };
  struct Step {
    const char* what;
    bool drawsArt;
    uint64_t prepared;
  };
  const Step steps[] = {{"everything drawn: no room", false, 0},
                        {"right after a busy frame", false, 0},
                        {"the first look's content", false, 0},
                        {"its glow", false, 1},
                        {"the second's content", false, 1},
                        {"new art drawn: its glow waits", true, 1},
                        {"right after a busy frame", false, 1},
                        {"the second's glow", false, 2},
                        {"the third's content", false, 2},
                        {"its glow", false, 3},
                        {"all ready", false, 3}};
  for (const Step& step : steps) {
    if (step.drawsArt) place(0x00FF00, 10, 180, double(x));
    EXPECT_EQ(frame(), step.prepared) << step.what;
  }

  int artBefore = backend->artCalls;
  EXPECT_EQ(hoverTakesItsLookFromTheCache(renderer, row, 1, *stage, frame).layersRendered, 1u);
  EXPECT_EQ(backend->artCalls, artBefore);
}

// A look whose button changes between its content's frame and its glow's is not finished from
// the old content: it is drawn again from what the button shows then.
TEST_F(RetainedRendererTest, AComingLookWhoseNodeChangesBeforeItsGlowIsDrawnAgain) {
  LookingButtons row(*stage, 1);
  auto pointer = place(0xFF0000, 4, 0, 90);
  int x = 0;
  auto frame = [&] {
    pointer->setX(++x);
    renderer.render(*stage);
  };
  frame();
  frame();
  frame();  // the look's content
  ASSERT_EQ(renderer.stats().looksPrepared, 0u);
  row.faces[0]->setGraphic(square(0x20C040, 30));
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_EQ(renderer.stats().looksPrepared, 1u);

  hoverTakesItsLookFromTheCache(renderer, row, 0, *stage, frame);
}

// A screen built under a cover that holds still is drawn a stage's worth of pixels a frame;
// whatever is left when the cover goes is drawn at once.
TEST_F(RetainedRendererTest, WhatIsHiddenUnderACoverIsDrawnOverSeveralFrames) {
  auto screen = make<DisplayContainer>();
  stage->addChild(screen);
  auto cover = place(0xFF00FF, 300, -50, -50);  // over the whole 200 x 100 stage
  renderer.render(*stage);
  for (int i = 0; i < 12; ++i) {
    auto item = make<DisplayContainer>();
    item->addChild(std::make_shared<Shape>(square(0x101010u * (i + 1), 60)));
    item->setPosition(i * 10, 10);
    screen->addChild(item);
  }
  int drawnBefore = backend->artCalls;
  renderer.render(*stage);
  uint64_t deferred = renderer.stats().rastersDeferred;
  EXPECT_GT(deferred, 0u);
  EXPECT_LT(backend->artCalls - drawnBefore, 12);
  EXPECT_EQ(at(50, 50), 0xFFFF00FFu);
  for (int frame = 0; frame < 12; ++frame) {  // nothing changes, yet the drawing goes on
    uint64_t before = renderer.stats().rastersDeferred;
    renderer.render(*stage);
    if (renderer.stats().rastersDeferred == before) break;
  }
  EXPECT_EQ(backend->artCalls - drawnBefore, 12);

  // Part drawn, then the cover goes: the rest is drawn in that frame.
  auto second = make<DisplayContainer>();
  second->addChild(std::make_shared<Shape>(square(0x00FF00, 100)));
  auto third = make<DisplayContainer>();
  third->addChild(std::make_shared<Shape>(square(0x0000FF, 100)));
  third->setPosition(100, 0);
  screen->addChild(second);
  screen->addChild(third);
  deferred = renderer.stats().rastersDeferred;
  renderer.render(*stage);
  ASSERT_EQ(renderer.stats().rastersDeferred, deferred + 1);
  cover->setVisible(false);
  renderer.render(*stage);
  RetainedRenderer fresh(std::make_shared<BoxBackend>());
  fresh.render(*stage);
  EXPECT_EQ(renderer.frame().pixels(), fresh.frame().pixels());
  EXPECT_EQ(at(150, 50), 0xFF0000FFu);
}

TEST_F(RetainedRendererTest, ANodeComingToRestInABusyFrameIsDrawnAfreshSoonAfter) {
  auto big = place(0xFF0000, 100, 0, 0);
  renderer.render(*stage);
  big->setScaleX(1.2);
  renderer.render(*stage);  // in motion
  for (int i = 0; i < 3; ++i)  // a busy frame: one and a half stages' worth of new pixels below it...
    stage->setChildIndex(place(0x00FF00 + i, 100, 50 + i, 0), 0);
  int drawn = backend->artCalls;
  renderer.render(*stage);  // ...in which `big` comes to rest
  EXPECT_EQ(backend->artCalls - drawn, 3);
  EXPECT_EQ(renderer.stats().restsPutOff, 1u);
  renderer.render(*stage);  // nothing else changed: drawn afresh now
  EXPECT_EQ(backend->artCalls - drawn, 4);
  RetainedRenderer fresh(std::make_shared<BoxBackend>());
  fresh.render(*stage);
  EXPECT_EQ(renderer.frame().pixels(), fresh.frame().pixels());
}

// A cover grown far past the stage is drawn only near it, and shrinking shows no hole where the
// cropped raster would not reach.
TEST_F(RetainedRendererTest, ArtFarLargerThanTheStageIsDrawnOnlyNearIt) {
  auto cover = place(0x00AA00, 1000, -500, -500);
  cover->setScaleX(2);
  cover->setScaleY(2);  // 2000 x 2000 pixels over a 200 x 100 stage
  renderer.render(*stage);
  EXPECT_EQ(at(0, 0), 0xFF00AA00u);
  EXPECT_EQ(at(199, 99), 0xFF00AA00u);
  EXPECT_LE(renderer.cache().bytes(), size_t{640} * 512 * 4);  // not 2000 x 2000
  cover->setX(-510);  // a small move keeps the window
  renderer.render(*stage);
  EXPECT_EQ(backend->artCalls, 1);
  for (int i = 1; i <= 20; ++i) {
    double s = 2 - i * 0.04;  // shrinking towards the stage's top-left corner region
    cover->setScaleX(s);
    cover->setScaleY(s);
    cover->setPosition(-500 * s + 100, -500 * s + 50);
    renderer.render(*stage);
    for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 99}, {199, 99}, {100, 50}})
      ASSERT_EQ(at(x, y), 0xFF00AA00u) << "scale " << s << " at " << x << "," << y;
  }
  // The cropped raster is shown shrunk while it still reaches over the stage, and drawn anew
  // where it fell short.
  EXPECT_GT(renderer.stats().rastersMoved, 10u);
  EXPECT_GT(backend->artCalls, 1);
}

// A node placed beyond the int range of pixels (a pointer at 2^31 or 2^32 + 50 is followed by
// the mouse trail) lies off the picture: it must neither wrap round into view nor overflow.
TEST_F(RetainedRendererTest, NodesFarOutsideThePictureAreNotDrawn) {
  const double far[] = {2147483648.0, 4294967296.0 + 50, -2147483649.0, -4294967296.0 + 60, 1e300,
                        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double x : far) {
    auto stray = place(0xFF0000, 20, x, 10);
    renderer.render(*stage);
    EXPECT_EQ(at(55, 15), 0xFFFFFFFFu) << "x " << x;
    EXPECT_EQ(at(65, 15), 0xFFFFFFFFu) << "x " << x;
    stage->removeChild(stray);
  }
}

TEST(RetainedRendererPixels, PositionsAreHeldWhereSumsCannotOverflow) {
  struct Case {
    double in;
    int out;
  };
  const Case cases[] = {{12.4, 12}, {-12.6, -13}, {2147483648.0, 1 << 28}, {-1e300, -(1 << 28)},
                        {std::numeric_limits<double>::infinity(), 1 << 28}, {NAN, 1 << 28}};
  for (const Case& c : cases) EXPECT_EQ(RetainedRenderer::pixelPosition(c.in), c.out) << c.in;
}

// Without a frame of its own the renderer leaves compositing to its caller: its changed regions,
// composited band by band onto a picture the caller keeps (a page's canvas), give what a
// renderer with a frame shows, through moves, a zoom past what a raster may be scaled by, a
// screen replaced and a change of the stage's colour.
TEST_F(RetainedRendererTest, ChangedRegionsCompositedOntoAKeptPictureGiveTheFrame) {
  RetainedRenderer frameless(std::make_shared<BoxBackend>());
  frameless.setKeepsFrame(false);
  Raster canvas, band;
  auto step = [&](const char* what) {
    renderer.render(*stage);
    frameless.render(*stage);
    ASSERT_TRUE(frameless.frame().empty()) << what;
    if (canvas.width != frameless.pictureWidth()) canvas = Raster(frameless.pictureWidth(), frameless.pictureHeight());
    for (const Rectangle& r : frameless.changedRegions()) {
      PixelRect area{int(r.x), int(r.y), int(r.right()), int(r.bottom())};
      for (int y = area.y0; y < area.y1; y += 7) {  // bands of a few rows, one buffer for all
        band.reshape(area.x1 - area.x0, std::min(7, area.y1 - y), area.x0, y);
        frameless.compositeArea(band, {area.x0, y, area.x1, y + band.height});
        for (int row = 0; row < band.height; ++row)
          std::copy_n(band.pixels().begin() + row * band.width, band.width,
                      canvas.pixels().begin() + (y + row) * canvas.width + area.x0);
      }
    }
    EXPECT_EQ(canvas.pixels(), renderer.frame().pixels()) << what;
  };
  auto screen = place(0x3366CC, 150, 10, 10);
  auto small = place(0xFF0000, 20, 30, 30);
  step("first frame");
  small->setPosition(90.3, 40);
  step("moved");
  small->setScaleX(2.5);
  small->setScaleY(2.5);
  step("zoomed");
  step("at rest");
  stage->removeChild(screen);
  place(0x00FF00, 80, 100, 0);
  step("screen replaced");
  stage->setColor(0x202020);
  step("stage colour");
  EXPECT_EQ(canvas.pixelAt(5, 95), 0xFF202020u);
}

// Without a frame of its own (the browser's renderer), quiet frames still draw coming looks ahead.
TEST_F(RetainedRendererTest, ComingLooksAreDrawnAheadWithoutAFrameToo) {
  renderer.setKeepsFrame(false);
  auto button = place(0x2040C0, 30, 20, 30);
  FilterList glow{std::make_shared<GlowFilter>(0xFFFFFF, 1, 10, 10, 4, 4)};
  button->setComingLooks(std::make_shared<const ComingLooks>(ComingLooks{{glow, 1.1, 1.1}}));
  auto pointer = place(0xFF0000, 4, 0, 90);
  for (int x = 0; x < 4; ++x) {  // drawn, after that, the look's content, its glow
    pointer->setX(x);
    renderer.render(*stage);
  }
  EXPECT_EQ(renderer.stats().looksPrepared, 1u);
}

// A backend that keeps layers on its side, as the page keeps canvases: rasters are painted
// into them there, and the CPU reads them over (counted) only when it needs their pixels.
class KeptLayerBackend : public BoxBackend {
 public:
  struct Held : RasterImage {
    mutable std::vector<uint32_t> pixels;
    int* reads;
    explicit Held(int* r) : reads(r) {}
    double id() const override { return 1; }
    void readPixels(int, int, uint32_t* out) const override {
      ++*reads;
      std::copy(pixels.begin(), pixels.end(), out);
    }
    OpaqueRuns opaqueRuns(int, int, int rows) const override { return OpaqueRuns(static_cast<size_t>(rows)); }
  };
  Raster createRaster(int w, int h, int origin_x, int origin_y) override {
    auto held = std::make_shared<Held>(&reads);
    held->pixels.assign(static_cast<size_t>(w) * h, 0);
    return Raster(w, h, held, origin_x, origin_y);
  }
  void paintAt(Raster& target, const Raster& source, int x, int y, double alpha, const PixelRect& clip) override {
    if (target.resident()) return BoxBackend::paintAt(target, source, x, y, alpha, clip);
    auto* held = static_cast<const Held*>(target.image().get());
    Raster here(target.width, target.height, target.originX, target.originY);
    here.pixels() = held->pixels;
    BoxBackend::paintAt(here, source, x, y, alpha, clip);
    held->pixels = here.pixels();
  }
  int reads = 0;
};

// Where the backend keeps a look's content, it is read over in a quiet frame between the
// content's and the glow's, and the glow is that of the content drawn there.
TEST(RetainedRendererLooksTest, ContentTheBackendKeepsIsReadInAFrameOfItsOwn) {
  auto stage = Stage::create(200, 100);
  auto backend = std::make_shared<KeptLayerBackend>();
  RetainedRenderer renderer(backend);
  LookingButtons row(*stage, 1);
  auto pointer = std::make_shared<Shape>(square(0xFF0000, 4));
  stage->addChild(pointer);
  int x = 0;
  auto frame = [&] {
    pointer->setX(++x);
    renderer.render(*stage);
    return std::pair{backend->reads, renderer.stats().looksPrepared};
  };
  frame();
  frame();
  EXPECT_EQ(frame(), std::pair(0, uint64_t{0})) << "the content, drawn on the backend's side";
  EXPECT_EQ(frame(), std::pair(1, uint64_t{0})) << "read over";
  EXPECT_EQ(frame(), std::pair(1, uint64_t{1})) << "its glow";

  hoverTakesItsLookFromTheCache(renderer, row, 0, *stage, frame);
}

// A backend whose drawing fails while `fails` is set (a library out of memory, say).
class FailingBackend : public BoxBackend {
 public:
  Raster rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) override {
    if (fails) throw std::runtime_error("cannot draw");
    return BoxBackend::rasterizeArt(art, m, ct);
  }
  bool fails = false;
};

// A picture whose drawing fails half-way leaves the frames as they would have been without it:
// the next frame still takes what did not change from the last one, moves what moves from the
// raster it had, and shows what a renderer that never drew the picture shows.
TEST(RetainedRendererPictureTest, APictureThatFailsLeavesTheNextFramesAsTheyWere) {
  auto stage = Stage::create(200, 100);
  auto backend = std::make_shared<FailingBackend>();
  RetainedRenderer renderer(backend);
  auto clipOf = [&](uint32_t rgb, double x, double y) {
    auto clip = make<DisplayContainer>();
    clip->addChild(std::make_shared<Shape>(square(rgb, 20)));
    clip->setPosition(x, y);
    stage->addChild(clip);
    return clip;
  };
  clipOf(0xFF0000, 10, 10);
  auto mover = clipOf(0x0000FF, 100, 50);
  renderer.render(*stage);

  clipOf(0x00FF00, 150, 10);  // not drawn yet: the picture draws it, and fails there
  backend->fails = true;
  BitmapData picture(200, 100, false);
  EXPECT_THROW(renderer.drawFromRasters(picture, *stage, Matrix{}, nullptr), std::runtime_error);
  backend->fails = false;

  renderer.resetStats();
  mover->setPosition(60, 50);
  renderer.render(*stage);
  EXPECT_GE(renderer.stats().subtreesTaken, 1u) << "the red clip is taken as it was";
  RetainedRenderer fresh(std::make_shared<BoxBackend>());
  fresh.render(*stage);
  EXPECT_EQ(renderer.frame().pixels(), fresh.frame().pixels());

  mover->setScaleX(1.2);  // in motion: shown from the raster it had
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().rastersMoved, 1u);
}

// A backend that notes how many bytes the renderer's cache holds whenever it draws.
class WatchedBackend : public BoxBackend {
 public:
  Raster rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) override {
    if (cache) cachedAtDraw.push_back(cache->bytes());
    return BoxBackend::rasterizeArt(art, m, ct);
  }
  RasterCache* cache = nullptr;
  std::vector<size_t> cachedAtDraw;
};

// A screen that was left, and the raster that a zoom replaces, are held by nothing but the cache
// once the frame moves on, so it lets them go before their successors are drawn: old and new never
// take memory at once (at twice the pixels a stage's raster is 12.6 MB).
TEST(RetainedRendererMemoryTest, RastersReplacedAreLetGoBeforeTheirSuccessorsAreDrawn) {
  auto stage = Stage::create(400, 200);  // the zoomed screen is within a stage's pixels: drawn at its scale
  auto backend = std::make_shared<WatchedBackend>();
  constexpr size_t kScreen = 100 * 100 * 4;
  RetainedRenderer renderer(backend, kScreen + kScreen / 2);
  backend->cache = &renderer.cache();
  auto screenOf = [](uint32_t rgb) {
    auto clip = make<DisplayContainer>();
    clip->addChild(std::make_shared<Shape>(square(rgb, 100)));
    return clip;
  };
  auto left = screenOf(0xFF0000);
  stage->addChild(left);
  renderer.render(*stage);
  stage->removeChild(left);
  auto next = screenOf(0x00FF00);
  stage->addChild(next);
  renderer.render(*stage);
  next->setScaleX(2.5);  // past twice its raster's scale: drawn afresh
  next->setScaleY(2.5);
  renderer.render(*stage);
  ASSERT_EQ(backend->cachedAtDraw.size(), 3u);
  EXPECT_EQ(backend->cachedAtDraw[1], 0u);  // the screen left went before the next was drawn
  EXPECT_EQ(backend->cachedAtDraw[2], 0u);  // and the next before its zoomed raster
  EXPECT_EQ(renderer.frame().pixelAt(150, 50), 0xFF00FF00u);
}

// Where memory is scarce (setCropStages(1)), art that outgrows the stage's window is drawn only
// within it; by default only art past two stages is.
TEST(RetainedRendererCropTest, ArtOutgrowingTheWindowIsCroppedFromTheStagesSet) {
  for (double stages : {2.0, 1.0}) {  // 2: the default
    auto stage = Stage::create(1024, 768);
    RetainedRenderer renderer(std::make_shared<BoxBackend>());
    renderer.setCropStages(stages);
    auto cover = make<DisplayContainer>();
    cover->addChild(std::make_shared<Shape>(square(0x00AA00, 1200)));  // 1.8 stages, taller than the window
    cover->setPosition(-88, -400);
    stage->addChild(cover);
    renderer.render(*stage);
    size_t whole = size_t{1200} * 1200 * 4;
    if (stages == 1) EXPECT_LT(renderer.cache().bytes(), whole * 85 / 100);
    else EXPECT_GE(renderer.cache().bytes(), whole);
    EXPECT_EQ(renderer.frame().pixelAt(0, 0), 0xFF00AA00u) << stages;
    EXPECT_EQ(renderer.frame().pixelAt(1023, 767), 0xFF00AA00u) << stages;
  }
}

// Notes the size of every raster of art it draws, and draws a window of art by filling only the
// window (a cover at three times the pixels is 40 megapixels whole).
class SizedBackend : public BoxBackend {
 public:
  Raster rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) override {
    Raster r = BoxBackend::rasterizeArt(art, m, ct);
    sizes.push_back(long(r.width) * r.height);
    return r;
  }
  Raster rasterizeArtWithin(const VectorArt& art, const Matrix& m, const ColorTransform& ct,
                            const PixelRect& window) override {
    ++artCalls;
    Rectangle r = m.apply(art.inkBounds());
    PixelRect ink{int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.right())), int(std::ceil(r.bottom()))};
    PixelRect kept = ink.intersection(window);
    Raster out(kept.x1 - kept.x0, kept.y1 - kept.y0, kept.x0, kept.y0);
    std::fill(out.pixels().begin(), out.pixels().end(), 0xFF00AA00u);
    sizes.push_back(long(out.width) * out.height);
    return out;
  }
  std::vector<long> sizes;  // pixels of each raster drawn, in order
};

std::shared_ptr<const VectorArt> centredRect(uint32_t rgb, double w, double h) {
  ShapeItem item;
  item.path.addRect(-w / 2, -h / 2, w, h);
  item.fill = Paint::solid(Color::fromRgb(rgb));
  return VectorArt::make({item});
}

// A transition's cover as this game plays it, on its 1024 x 768 stage at pixel ratios 1 to 3:
// art two and a half times the stage's width grows from 0.02 to full size in 34 frames, holds 8,
// and shrinks back in 37. In motion it is drawn a few times, never with more than a stage's
// worth of pixels at one pixel a stage unit (drawn at its own resolution, past two stages, it
// would be cropped to 8.5 megapixels at ratio 3 every few frames); the first frame at rest draws
// it at its own resolution, near the stage as before.
TEST(RetainedRendererMotionTest, HugeArtInMotionIsDrawnRarelyAndSmallAndSharpAtRest) {
  for (double ratio : {1.0, 2.0, 3.0}) {
    auto stage = Stage::create(1024, 768);
    auto backend = std::make_shared<SizedBackend>();
    RetainedRenderer renderer(backend);
    renderer.setKeepsFrame(false);  // sizes and counts are what this is about
    renderer.setScale(ratio);
    auto cover = make<DisplayContainer>();
    cover->addChild(std::make_shared<Shape>(centredRect(0x00AA00, 2560, 1840)));
    cover->setPosition(512, 384);
    stage->addChild(cover);
    const long stagePixels = 1024 * 768;
    const long picture = long(std::lround(1024 * ratio)) * long(std::lround(768 * ratio));
    auto frameAt = [&](double s) {
      cover->setScaleX(s);
      cover->setScaleY(s);
      renderer.render(*stage);
    };
    struct Phase {
      const char* name;
      size_t draws = 0;
      long largest = 0;
    };
    auto phase = [&](const char* name, const std::function<void()>& play) {
      size_t from = backend->sizes.size();
      play();
      Phase out{name, backend->sizes.size() - from};
      for (size_t i = from; i < backend->sizes.size(); ++i) out.largest = std::max(out.largest, backend->sizes[i]);
      return out;
    };
    frameAt(0.02);
    Phase growing = phase("growing", [&] {
      for (int f = 1; f <= 34; ++f) frameAt(0.02 + 0.98 * f / 34);
    });
    Phase resting = phase("at rest", [&] {
      for (int f = 0; f < 8; ++f) frameAt(1);
    });
    Phase shrinking = phase("shrinking", [&] {
      for (int f = 1; f <= 37; ++f) frameAt(1 - 0.98 * f / 37);
    });
    for (const Phase& ph : {growing, shrinking}) {
      EXPECT_LE(ph.draws, 5u) << ph.name << " at ratio " << ratio;
      EXPECT_LE(ph.largest, stagePixels * 101 / 100) << ph.name << " at ratio " << ratio;  // a pixel's rounding
    }
    EXPECT_GT(renderer.stats().rastersReduced, 0u) << ratio;
    EXPECT_EQ(resting.draws, 1u) << ratio;
    EXPECT_GE(resting.largest, picture) << "drawn at its own resolution at ratio " << ratio;
    EXPECT_LE(resting.largest, 2 * picture) << "near the stage at ratio " << ratio;
  }
}

// Whether the raster of a node in motion was drawn at a lower resolution or not, what comes to
// rest, a still frame and a picture of the stage show the node as a renderer that never saw it
// move shows it (its edges on the stage, where an enlarged raster would blur them).
TEST(RetainedRendererMotionTest, RestStillFramesAndPicturesNeverShowAReducedRaster) {
  auto makeScene = [](double s) {
    auto stage = Stage::create(200, 100);
    auto cover = make<DisplayContainer>();
    cover->addChild(std::make_shared<Shape>(centredRect(0x00AA00, 60, 40)));
    cover->setPosition(100, 50);
    cover->setScaleX(s);
    cover->setScaleY(s);
    stage->addChild(cover);
    return std::pair{stage, cover};
  };
  enum class Then { Rest, Still, Picture };
  struct Case {
    Then then;
    double ratio;
    double scale;  // over a stage's worth of pixels, its left and right edges on the stage
  };
  for (const Case& c : {Case{Then::Rest, 2, 2}, Case{Then::Still, 2, 2}, Case{Then::Picture, 1, 190.0 / 60}}) {
    auto [stage, cover] = makeScene(0.2);
    RetainedRenderer renderer(std::make_shared<BoxBackend>());
    renderer.setScale(c.ratio);
    renderer.render(*stage);
    cover->setScaleX(c.scale);
    cover->setScaleY(c.scale);
    renderer.render(*stage);  // in motion: drawn anew, reduced
    const int name = static_cast<int>(c.then);
    ASSERT_EQ(renderer.stats().rastersReduced, 1u) << name;
    auto [same, unmoved] = makeScene(c.scale);
    RetainedRenderer fresh(std::make_shared<BoxBackend>());
    fresh.setScale(c.ratio);
    if (c.then == Then::Picture) {
      BitmapData picture(200, 100, false), expected(200, 100, false);
      renderer.drawFromRasters(picture, *stage, Matrix{}, nullptr);
      fresh.drawFromRasters(expected, *same, Matrix{}, nullptr);
      EXPECT_EQ(picture.pixels(), expected.pixels()) << name;
    } else {
      if (c.then == Then::Rest) renderer.render(*stage);
      else renderer.renderStill(*stage);
      fresh.render(*same);
      EXPECT_EQ(renderer.frame().pixels(), fresh.frame().pixels()) << name;
    }
    EXPECT_EQ(renderer.stats().rastersReduced, 1u) << name;
  }
}

// A cover zooming over the stage from a raster of lower resolution still hides what is built
// under it: that is drawn over the frames it moves, and shows whole once the cover goes.
TEST(RetainedRendererMotionTest, AZoomingCoverShownFromAReducedRasterHidesWhatIsBuiltUnderIt) {
  auto stage = Stage::create(200, 100);
  auto backend = std::make_shared<BoxBackend>();
  RetainedRenderer renderer(backend);
  renderer.setScale(2);
  auto screen = make<DisplayContainer>();
  stage->addChild(screen);
  auto cover = make<DisplayContainer>();
  cover->addChild(std::make_shared<Shape>(centredRect(0xFF00FF, 240, 140)));  // over the stage, and a stage's pixels
  cover->setPosition(100, 50);
  stage->addChild(cover);
  renderer.render(*stage);
  for (int i = 0; i < 12; ++i) {
    auto item = make<DisplayContainer>();
    item->addChild(std::make_shared<Shape>(square(0x101010u * (i + 1), 60)));
    item->setPosition(i * 10, 10);
    screen->addChild(item);
  }
  uint64_t deferredUnderTheRest = 0;
  for (int frame = 1; frame <= 8; ++frame) {
    cover->setScaleX(1 + 0.05 * frame);
    cover->setScaleY(1 + 0.05 * frame);
    renderer.render(*stage);
    EXPECT_EQ(renderer.frame().pixelAt(200, 100), 0xFFFF00FFu) << frame;
    if (frame == 1) deferredUnderTheRest = renderer.stats().rastersDeferred;
    if (frame == 2) {
      // Put off under the reduced raster shown moved, which was found to hide them still.
      EXPECT_GT(renderer.stats().rastersDeferred, deferredUnderTheRest);
      EXPECT_LT(backend->artCalls, 2 + 12);  // the cover at rest and reduced, and not yet all 12 items
    }
  }
  EXPECT_GE(renderer.stats().rastersReduced, 1u);
  EXPECT_GE(renderer.stats().rastersMoved, 1u);
  cover->setVisible(false);
  renderer.render(*stage);
  RetainedRenderer fresh(std::make_shared<BoxBackend>());
  fresh.setScale(2);
  fresh.render(*stage);
  EXPECT_EQ(renderer.frame().pixels(), fresh.frame().pixels());
}

}  // namespace
}  // namespace runtime
