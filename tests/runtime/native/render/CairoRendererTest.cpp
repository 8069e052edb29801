#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>

#include "runtime/art/VectorArt.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/native/render/CairoRasterBackend.h"
#include "runtime/native/render/CairoRenderer.h"

namespace runtime {
namespace {

// The corner lies at the art's own origin, so a 40 pixel square in a clip at (10, 10) covers 10 to
// 50 on both axes.
std::shared_ptr<const VectorArt> square(uint32_t rgb, double size = 40, double alpha = 1) {
  ShapeItem item;
  item.path.addRect(0, 0, size, size);
  item.fill = Paint::solid(Color::fromRgb(rgb, alpha));
  return VectorArt::make({item});
}

// Unlike the square, the disc is centred on its origin, so the clip's position is its centre.
std::shared_ptr<const VectorArt> disc(uint32_t rgb, double r) {
  ShapeItem item;
  item.path.addEllipse(0, 0, r, r);
  item.fill = Paint::solid(Color::fromRgb(rgb));
  return VectorArt::make({item});
}

// A clip holding one shape, placed on the stage.
std::shared_ptr<DisplayContainer> clipWith(const std::shared_ptr<Stage>& stage, std::shared_ptr<const Graphic> art,
                                           double x, double y) {
  auto clip = make<DisplayContainer>();
  clip->addChild(std::make_shared<Shape>(std::move(art)));
  clip->setPosition(x, y);
  stage->addChild(clip);
  return clip;
}

class CairoRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { stage = Stage::create(320, 240); }
  // Reads the frame of the last render call, so a change to the tree shows up here after the next
  // render.
  uint32_t at(int x, int y) const { return renderer.frame().pixelAt(x, y); }
  std::shared_ptr<Stage> stage;
  CairoRenderer renderer;
};

TEST_F(CairoRendererTest, DrawsTheTreeOverTheStageColour) {
  stage->setColor(0x336699);
  clipWith(stage, square(0xFF0000), 10, 10);
  renderer.render(*stage);
  EXPECT_EQ(at(20, 20), 0xFFFF0000u);
  EXPECT_EQ(at(100, 100), 0xFF336699u);
  ASSERT_EQ(renderer.changedRegions().size(), 1u);
  // A first frame has no earlier one to compare with, so the whole stage counts as changed.
  EXPECT_EQ(renderer.changedRegions()[0], (Rectangle{0, 0, 320, 240}));
}

TEST_F(CairoRendererTest, AMovedClipIsDrawnFromItsCachedRaster) {
  auto clip = clipWith(stage, square(0xFF0000), 10, 10);
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().artRasterized, 1u);
  // The fractions check that a position between pixels still reuses the raster. The sample at
  // (210, 110) lies well inside the square, away from its blended edge.
  clip->setPosition(200.3, 100.2);
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().artRasterized, 1u);
  EXPECT_EQ(at(210, 110), 0xFFFF0000u);
  EXPECT_EQ(at(20, 20), 0xFFFFFFFFu);  // the old place was cleared
  // Only the old and new places were composited again.
  EXPECT_LT(renderer.stats().changedArea, 320 * 240 + 2 * 60 * 60);
  // The regions belong to the latest frame, while changedArea also holds the 76800 pixels of the
  // first. That is why the limit is 7200 here, room for two 60 by 60 places, and 84000 above.
  double area = 0;
  for (const Rectangle& r : renderer.changedRegions()) area += r.width * r.height;
  EXPECT_LT(area, 2 * 60 * 60);
}

TEST_F(CairoRendererTest, ColourTransformOrScaleChangesDrawAnewButAlphaDoesNot) {
  auto clip = clipWith(stage, square(0xFF0000), 10, 10);
  renderer.render(*stage);
  clip->setColorTransform(ColorTransform::tint(0x0000FF));
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().artRasterized, 2u);
  EXPECT_EQ(at(20, 20), 0xFF0000FFu);

  clip->setAlpha(0.5);
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().artRasterized, 2u);
  uint32_t blended = at(20, 20);  // half blue over white
  EXPECT_NEAR((blended >> 16) & 0xFF, 128, 2);
  EXPECT_EQ(blended & 0xFF, 0xFFu);

  clip->setScaleX(2);
  renderer.render(*stage);  // a change of scale: the raster it had, stretched
  renderer.render(*stage);  // at rest: drawn anew
  EXPECT_EQ(renderer.stats().artRasterized, 3u);
  EXPECT_EQ(at(85, 20), at(20, 20));  // now 80 wide
  EXPECT_EQ(at(95, 20), 0xFFFFFFFFu);
  clip->setScaleX(1);
  renderer.render(*stage);
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().artRasterized, 3u);  // the first raster is still cached
}

TEST_F(CairoRendererTest, AnUnchangedFrameComposesNothing) {
  clipWith(stage, square(0xFF0000), 10, 10);
  renderer.render(*stage);
  uint64_t composited = renderer.stats().opsComposited;
  renderer.render(*stage);
  EXPECT_TRUE(renderer.changedRegions().empty());
  EXPECT_EQ(renderer.stats().framesUnchanged, 1u);
  // An unchanged count proves that the second call did no compositing, not just that it reported
  // no regions.
  EXPECT_EQ(renderer.stats().opsComposited, composited);
}

TEST_F(CairoRendererTest, PartialFramesMatchAFullRedraw) {
  std::vector<std::shared_ptr<DisplayContainer>> clips;
  for (int i = 0; i < 6; ++i) clips.push_back(clipWith(stage, disc(0x102030u * (i + 1), 15), 30 + i * 45, 60 + (i % 2) * 20));
  renderer.render(*stage);
  clips[1]->setPosition(clips[1]->x() + 7, clips[1]->y() + 33);
  clips[3]->setRotation(30);
  stage->setChildIndex(clips[4], 0);
  stage->removeChild(clips[5]);
  clips[0]->setVisible(false);
  renderer.render(*stage);
  renderer.render(*stage);  // the rotated clip comes to rest
  CairoRenderer fresh;
  fresh.render(*stage);
  EXPECT_TRUE(renderer.frame().pixels() == fresh.frame().pixels());
}

// Subtrees that did not change are shown from the last frame's draw ops without a walk; every
// change, however deep in them, must still reach the picture. After each change (and a frame to
// settle) the frame is the one a renderer drawing everything afresh makes.
TEST_F(CairoRendererTest, UnchangedSubtreesAreTakenAsTheyWereAndEveryChangeBelowThemIsDrawn) {
  std::vector<std::shared_ptr<DisplayContainer>> groups;
  std::vector<std::shared_ptr<DisplayContainer>> items;
  for (int g = 0; g < 4; ++g) {
    auto group = make<DisplayContainer>();
    group->setPosition(20 + g * 70, 30);
    for (int i = 0; i < 5; ++i) {
      auto item = make<DisplayContainer>();
      item->addChild(std::make_shared<Shape>(i % 2 ? disc(0x203040u * (g + 1), 12) : square(0x402010u * (i + 1), 20)));
      item->setPosition((i % 2) * 15, i * 35);
      group->addChild(item);
      items.push_back(item);
    }
    stage->addChild(group);
    groups.push_back(group);
  }
  auto cover = clipWith(stage, square(0x00AA00, 60), 250, 150);
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"a leaf deep in a group moves", [&] { items[7]->getChildAt(0)->setX(6); }},
      {"an item fades", [&] { items[12]->setAlpha(0.4); }},
      {"an item is tinted", [&] { items[3]->setColorTransform(ColorTransform::tint(0xFF00FF)); }},
      {"a whole group moves", [&] { groups[2]->setPosition(groups[2]->x() + 9, groups[2]->y() - 4); }},
      {"an item changes groups", [&] { groups[0]->addChild(items[16]); }},
      {"an item goes to the back of its group", [&] { groups[1]->setChildIndex(items[9], 0); }},
      {"two items swap places", [&] { groups[3]->swapChildren(items[15], items[17]); }},
      {"a group is hidden", [&] { groups[1]->setVisible(false); }},
      {"and shown again", [&] { groups[1]->setVisible(true); }},
      {"an item leaves the stage", [&] { groups[2]->removeChild(items[11]); }},
      {"and comes back elsewhere", [&] { groups[3]->addChildAt(items[11], 1); }},
      {"a group takes a mask", [&] { groups[0]->setMask(cover); }},
      {"the mask moves", [&] { cover->setPosition(10, 40); }},
      {"the mask is taken off", [&] { groups[0]->setMask(nullptr); }},
      {"a leaf's art changes", [&] {
         std::static_pointer_cast<Shape>(items[18]->getChildAt(0))->setGraphic(disc(0xFF8800, 16));
       }},
  };
  renderer.render(*stage);
  renderer.render(*stage);
  uint64_t taken = renderer.stats().subtreesTaken;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    renderer.render(*stage);
    renderer.render(*stage);
    CairoRenderer fresh;
    fresh.render(*stage);
    EXPECT_TRUE(renderer.frame().pixels() == fresh.frame().pixels());
  }
  EXPECT_GT(renderer.stats().subtreesTaken, taken + steps.size()) << "unchanged groups were not walked";
}

TEST_F(CairoRendererTest, ChangedOrderOfOverlappingClipsIsRedrawn) {
  auto red = clipWith(stage, square(0xFF0000), 10, 10);
  auto green = clipWith(stage, square(0x00FF00), 30, 30);
  renderer.render(*stage);
  // Red covers 10 to 50 and green 30 to 70, so (45, 45) lies in both and shows whichever is on
  // top. The later child is drawn last.
  EXPECT_EQ(at(45, 45), 0xFF00FF00u);
  stage->swapChildren(red, green);
  renderer.render(*stage);
  EXPECT_EQ(at(45, 45), 0xFFFF0000u);
}

TEST_F(CairoRendererTest, AMaskHidesWhatLiesOutsideItAndIsNotDrawnItself) {
  auto content = clipWith(stage, square(0xFF0000, 200), 0, 0);
  auto mask = clipWith(stage, disc(0x0000FF, 30), 100, 100);
  content->setMask(mask);
  renderer.render(*stage);
  EXPECT_EQ(at(100, 100), 0xFFFF0000u);  // inside the mask: the content, not the mask's blue
  EXPECT_EQ(at(20, 20), 0xFFFFFFFFu);    // outside the mask
  EXPECT_EQ(at(100, 135), 0xFFFFFFFFu);
  // Just the mask moves, yet the content has to be redrawn in both the old and the new place.
  mask->setPosition(50, 50);
  renderer.render(*stage);
  EXPECT_EQ(at(50, 50), 0xFFFF0000u);
  EXPECT_EQ(at(100, 100), 0xFFFFFFFFu);
}

TEST_F(CairoRendererTest, GlowFilterShowsAroundTheNodeAndIsCachedWhileItMoves) {
  auto clip = clipWith(stage, square(0xFF0000), 50, 50);
  renderer.render(*stage);
  // The square ends at x = 90, so this pixel is plain background until the glow reaches it.
  EXPECT_EQ(at(93, 70), 0xFFFFFFFFu);
  clip->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 10, 10, 2)});
  renderer.render(*stage);
  uint32_t halo = at(93, 70);  // 3 px right of the square's edge
  EXPECT_NE(halo, 0xFFFFFFFFu);
  // White has full green too, so this check alone can't tell the halo from the background; the
  // lower red below does.
  EXPECT_GT(halo & 0xFF00, 0xF000u);
  EXPECT_LT((halo >> 16) & 0xFF, 0xF0u);  // green, not white
  EXPECT_EQ(at(70, 70), 0xFFFF0000u);
  EXPECT_EQ(renderer.stats().layersRendered, 1u);
  clip->setPosition(150, 50);
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().layersRendered, 1u);
  EXPECT_NE(at(193, 70), 0xFFFFFFFFu);
  // Removing the filter must also clear the halo, which lies outside the square's own bounds.
  clip->setFilters({});
  renderer.render(*stage);
  EXPECT_EQ(at(193, 70), 0xFFFFFFFFu);
}

TEST_F(CairoRendererTest, CacheAsBitmapKeepsALayerUntilItsSubtreeChanges) {
  auto group = make<DisplayContainer>();
  auto a = std::make_shared<Shape>(square(0xFF0000, 20));
  auto b = std::make_shared<Shape>(square(0x0000FF, 20));
  b->setX(30);
  group->addChild(a);
  group->addChild(b);
  group->setCacheAsBitmap(true);
  stage->addChild(group);
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().layersRendered, 1u);
  group->setPosition(100, 100);
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().layersRendered, 1u);
  // The blue square sits at 30 inside the group, so it now covers 130 to 150 on the stage.
  EXPECT_EQ(at(135, 105), 0xFF0000FFu);
  // Moving the group leaves its layer's picture as it was, but moving a child inside it changes
  // that picture and forces a new layer.
  b->setX(60);
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().layersRendered, 2u);
  EXPECT_EQ(at(135, 105), 0xFFFFFFFFu);
  EXPECT_EQ(at(165, 105), 0xFF0000FFu);
}

TEST_F(CairoRendererTest, TextFieldsAndBitmapsAreDrawn) {
  auto field = make<TextField>();
  TextFormat f;
  f.font = "VAG Rounded";
  f.size = 40;
  f.color = 0x000000;
  f.bold = true;
  field->setDefaultTextFormat(f);
  field->setBox(300, 60);
  field->setText("MMMM");
  stage->addChild(field);
  auto data = std::make_shared<BitmapData>(4, 4, false, 0xFF00FF00);
  auto bitmap = std::make_shared<Bitmap>(data);
  bitmap->setPosition(300, 200);
  bitmap->setScaleX(3);
  stage->addChild(bitmap);
  renderer.render(*stage);
  int dark = 0;
  // Letter edges are smoothed to grey, so fully black pixels count the inside of the strokes along
  // one row.
  for (int x = 0; x < 300; ++x)
    if (at(x, 30) == 0xFF000000u) ++dark;
  EXPECT_GT(dark, 20);
  // At three times the width, the last source column covers x = 309 to 312, so this reads source
  // pixel (3, 2), the one changed below.
  EXPECT_EQ(at(311, 202), 0xFF00FF00u);
  data->setPixel32(3, 2, 0xFFFF0000);
  renderer.render(*stage);  // no node changed, only the pixels
  EXPECT_EQ(at(311, 202), 0xFFFF0000u);
}

TEST_F(CairoRendererTest, NodesDrawIntoBitmapsUnderAMatrix) {
  CairoRenderer::installBitmapDrawer();
  auto clip = clipWith(stage, square(0xFF0000, 10), 200, 200);
  clip->setAlpha(0.1);  // the source's own transform and alpha are left out
  auto child = clip->getChildAt(0);
  child->setColorTransform(ColorTransform::tint(0x0000FF));
  BitmapData target(50, 50, true, 0);
  // The scaling applies first and the move second, so the 10 pixel square lands on 20 to 40. The
  // other order would double the move as well and leave (25, 25) empty.
  target.draw(*clip, Matrix::translation(20, 20) * Matrix::scaling(2, 2));
  EXPECT_EQ(target.getPixel32(25, 25), 0xFF0000FFu);
  EXPECT_EQ(target.getPixel32(45, 45), 0u);
  EXPECT_EQ(target.getPixel32(10, 10), 0u);
  ColorTransform half;
  half.alphaMultiplier = 0.5;
  BitmapData opaque(50, 50, false, 0xFFFFFFFF);
  opaque.draw(*clip, {}, &half);
  uint32_t p = opaque.getPixel32(5, 5);
  EXPECT_EQ(p >> 24, 0xFFu);
  // The child's blue tint still applies, so red comes from the white background alone: half of
  // 255.
  EXPECT_NEAR((p >> 16) & 0xFF, 128, 2);
}

TEST_F(CairoRendererTest, TheCacheStaysWithinItsMemoryBoundBesidesWhatIsShown) {
  CairoRenderer small(64 * 1024);
  auto clip = clipWith(stage, square(0xFF0000, 60), 10, 10);
  for (int i = 1; i <= 20; ++i) {
    clip->setScaleX(1 + i * 0.1);
    small.render(*stage);
    small.render(*stage);  // at rest, so drawn at this scale
    size_t shown = static_cast<size_t>(std::ceil(60 * (1 + i * 0.1)) + 3) * 63 * 4;
    EXPECT_LE(small.cache().bytes(), 64u * 1024 + shown);
  }
  EXPECT_EQ(small.stats().artRasterized, 20u);
  // What is shown stays, however large: dropping it would only draw it again.
  CairoRenderer tiny(1);
  auto other = clipWith(stage, square(0x00FF00, 60), 100, 100);
  tiny.render(*stage);
  other->setX(120);
  tiny.render(*stage);
  EXPECT_EQ(tiny.stats().artRasterized, 2u);
  EXPECT_EQ(tiny.cache().size(), 2u);
}

// A cover that grows or a tween that turns a clip changes its transform every frame: it is
// shown from the raster it had, and drawn afresh only once it holds still.
TEST_F(CairoRendererTest, ANodeInMotionIsShownFromItsRasterAndDrawnAfreshAtRest) {
  auto clip = clipWith(stage, disc(0xFF0000, 30), 100, 100);
  renderer.render(*stage);
  size_t cached = renderer.cache().size();
  for (int i = 1; i <= 10; ++i) {
    clip->setScaleX(1 + i * 0.05);
    clip->setScaleY(1 + i * 0.05);
    clip->setRotation(i * 3);
    renderer.render(*stage);
    EXPECT_NE(at(100, 100), 0xFFFFFFFFu);
  }
  EXPECT_EQ(renderer.stats().artRasterized, 1u);
  EXPECT_EQ(renderer.stats().rastersMoved, 10u);
  EXPECT_EQ(renderer.cache().size(), cached);  // nothing of the motion was kept
  EXPECT_EQ(at(100, 100 - 44), 0xFFFF0000u);   // the disc is 1.5 times as large

  renderer.render(*stage);  // unchanged since the last frame: at rest
  EXPECT_EQ(renderer.stats().artRasterized, 2u);
  CairoRenderer fresh;
  fresh.render(*stage);
  EXPECT_EQ(renderer.frame().pixels(), fresh.frame().pixels());
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().framesUnchanged, 1u);
}

TEST_F(CairoRendererTest, StillPicturesDrawNodesInMotionForTheirTransform) {
  auto clip = clipWith(stage, disc(0xFF0000, 30), 100, 100);
  renderer.render(*stage);
  clip->setScaleX(1.3);
  clip->setRotation(20);
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().rastersMoved, 1u);
  Raster moving = renderer.frame();
  renderer.renderStill(*stage);
  CairoRenderer fresh;
  fresh.render(*stage);
  EXPECT_EQ(renderer.frame().pixels(), fresh.frame().pixels());
  EXPECT_NE(moving.pixels(), fresh.frame().pixels());
  EXPECT_EQ(renderer.stats().artRasterized, 2u);
}

TEST_F(CairoRendererTest, ALeftScreensRastersAreLetGo) {
  auto title = clipWith(stage, square(0xFF0000, 200), 0, 0);
  renderer.render(*stage);
  size_t titleBytes = renderer.cache().bytes();
  stage->removeChild(title);
  auto next = clipWith(stage, disc(0x00FF00, 20), 50, 50);
  for (uint64_t frame = 0; frame <= RasterCache::kDefaultIdleFrames; ++frame) {
    next->setX(50 + frame % 2);
    renderer.render(*stage);
  }
  EXPECT_LT(renderer.cache().bytes(), titleBytes / 4);
  EXPECT_EQ(renderer.cache().size(), 1u);
}

TEST_F(CairoRendererTest, ANodeGrowingFarFromItsRasterIsDrawnAgainButNotCached) {
  auto clip = clipWith(stage, disc(0x0000FF, 10), 150, 100);
  renderer.render(*stage);
  size_t cached = renderer.cache().size();
  for (double s : {1.5, 2.5, 3.5, 6.0}) {
    clip->setScaleX(s);
    clip->setScaleY(s);
    renderer.render(*stage);
  }
  EXPECT_EQ(renderer.stats().rastersMoved, 2u);   // 1.5 from 1, 3.5 from 2.5
  EXPECT_EQ(renderer.stats().artRasterized, 3u);  // at 1, 2.5 and 6
  EXPECT_EQ(renderer.cache().size(), cached);
  clip->setX(160);  // at rest at 6: the raster drawn for 6 is the one to keep
  renderer.render(*stage);
  EXPECT_EQ(renderer.stats().artRasterized, 3u);
  EXPECT_EQ(renderer.cache().size(), cached + 1);
}

TEST_F(CairoRendererTest, ScaledFramesDrawArtAtTheWindowSizeIntoACallersBuffer) {
  auto clip = clipWith(stage, square(0xFF0000), 10, 10);
  // The stride is in bytes, 648 * 4 = 2592, while the pixel helper below counts in 32-bit words.
  int w = 640, h = 480, stride = (w + 8) * 4;  // rows padded, as a texture's may be
  std::vector<uint32_t> buffer(static_cast<size_t>(h) * (w + 8), 0);
  auto pixel = [&](int x, int y) { return buffer[static_cast<size_t>(y) * (w + 8) + x]; };
  auto areas = renderer.paintInto(*stage, buffer.data(), w, h, stride, 2);
  ASSERT_EQ(areas.size(), 1u);
  // Areas are given in buffer pixels, not in stage units.
  EXPECT_EQ(areas[0], (Rectangle{0, 0, 640, 480}));
  EXPECT_EQ(pixel(99, 99), 0xFFFF0000u);   // stage (49.5, 49.5)
  EXPECT_EQ(pixel(101, 101), 0xFFFFFFFFu);  // stage (50.5, 50.5)
  EXPECT_EQ(renderer.stats().artRasterized, 1u);

  clip->setX(100);
  // The buffer must still hold the previous frame, because just the changed areas are painted. Two
  // places of 80 by 80 pixels make 12800, far below the limit of 76800.
  areas = renderer.paintInto(*stage, buffer.data(), w, h, stride, 2);
  double area = 0;
  for (const Rectangle& r : areas) area += r.width * r.height;
  EXPECT_LT(area, 640 * 480 / 4);
  EXPECT_EQ(pixel(30, 30), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(230, 30), 0xFFFF0000u);
  EXPECT_TRUE(renderer.paintInto(*stage, buffer.data(), w, h, stride, 2).empty());
}

// Cairo's art and text with the portable compositing a browser uses instead of pixman's.
class PortablyCompositedCairo : public CairoRasterBackend {
 public:
  void paintAt(Raster& target, const Raster& source, int x, int y, double alpha, const PixelRect& clip) override {
    RasterBackend::paintAt(target, source, x, y, alpha, clip);
  }
};

TEST_F(CairoRendererTest, PortableCompositingPaintsWhatCairoPaints) {
  stage->setColor(0x336699);
  auto back = clipWith(stage, disc(0xFFCC00, 60), 20, 20);
  auto faded = clipWith(stage, square(0xFF0000, 80, 0.7), 70.4, 40.6);
  faded->setAlpha(0.45);
  auto glowing = clipWith(stage, disc(0x00AA55, 25), 200, 120);
  glowing->setFilters({std::make_shared<GlowFilter>(0xFFFFFF, 0.8, 12, 12, 2)});
  auto masked = clipWith(stage, square(0x8844CC, 100), 150, 10);
  masked->setMask(clipWith(stage, disc(0, 35), 190, 50));
  RetainedRenderer portable(std::make_shared<PortablyCompositedCairo>());
  renderer.render(*stage);
  portable.render(*stage);
  EXPECT_EQ(portable.frame().pixels(), renderer.frame().pixels());
  faded->setPosition(30, 90);
  back->setAlpha(0.8);
  renderer.render(*stage);
  portable.render(*stage);
  EXPECT_EQ(portable.frame().pixels(), renderer.frame().pixels());
}

// A save draws the picture from the frames' rasters: placed at whole pixels where the vectors
// would be drawn at fractions of one, so edges may differ by a little, and nothing else.
TEST_F(CairoRendererTest, PicturesFromTheFramesRastersLookAsDrawnFromTheVectors) {
  auto page = make<DisplayContainer>();
  stage->addChild(page);
  for (int i = 0; i < 6; ++i) {
    auto clip = make<DisplayContainer>();
    clip->addChild(std::make_shared<Shape>(i % 2 ? disc(0x3366CC + i * 0x101010, 25) : square(0xCC3366, 50, 0.8)));
    clip->setPosition(20.37 + i * 45.3, 30.61 + (i % 3) * 50.2);
    clip->setRotation(i * 7.0);
    if (i == 2) clip->setAlpha(0.6);
    if (i == 4) clip->setFilters({std::make_shared<GlowFilter>(0xFFFFFF, 0.9, 8, 8, 2)});
    page->addChild(clip);
  }
  auto field = make<TextField>();
  TextFormat f;
  f.font = "VAG Rounded";
  f.size = 22;
  field->setDefaultTextFormat(f);
  field->setBox(200, 30);
  field->setText("Mia");
  field->setPosition(40.5, 180.25);
  page->addChild(field);
  renderer.render(*stage);
  uint64_t drawn = renderer.stats().artRasterized;

  Matrix m = Matrix::translation(-10, -20);
  BitmapData vectors(300, 200, false, 0xFFFFFFFF), rasters(300, 200, false, 0xFFFFFFFF);
  CairoRasterBackend cairo;
  RetainedRenderer::drawNodeToBitmap(cairo, vectors, *page, m, nullptr);
  renderer.drawFromRasters(rasters, *page, m, nullptr);
  EXPECT_EQ(renderer.stats().artRasterized, drawn);  // all from the cache

  double total = 0;
  int far = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      uint32_t a = vectors.getPixel32(x, y), b = rasters.getPixel32(x, y);
      int worst = 0;
      for (int shift : {0, 8, 16}) {
        int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        total += d;
        worst = std::max(worst, d);
      }
      far += worst > 64;
    }
  EXPECT_LT(total / (300.0 * 200 * 3), 1.0);
  EXPECT_LT(far, 300 * 200 / 100);
  EXPECT_EQ(rasters.getPixel32(30, 30) >> 24, 0xFFu);

  // The frame after it is composited as if nothing had been drawn in between.
  renderer.render(*stage);
  EXPECT_TRUE(renderer.changedRegions().empty());
}

TEST_F(CairoRendererTest, ShotsAreSavedAsPng) {
  clipWith(stage, square(0xFF0000), 10, 10);
  std::string path = (std::filesystem::temp_directory_path() / "cairo_renderer_shot.png").string();
  runtime::Result<void> written = renderer.writeShot(*stage, path);
  ASSERT_TRUE(written) << written.reason();
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::filesystem::remove(path);
  written = renderer.writeShot(*stage, "/no/such/dir/shot.png");
  EXPECT_FALSE(written);
  EXPECT_NE(written.reason().find("/no/such/dir/shot.png"), std::string::npos);
}

// Art in motion past a stage's worth of pixels is shown from a raster of lower resolution, whole or
// (past half a pixel a stage unit) near the stage only; in a window at twice the stage's size its
// moving frame must show what a frame at rest shows, blurred only along its edges: a raster placed
// or cropped wrongly shows the background or the other half's colour over whole bands.
TEST_F(CairoRendererTest, ArtInMotionDrawnAtALowerResolutionLooksAsItDoesAtRest) {
  auto halves = [](double w, double h) {
    ShapeItem left, right;  // split off the art's origin, so a raster shown at a wrong scale moves the split
    left.path.addRect(-w / 2, -h / 2, 0.6 * w, h);
    left.fill = Paint::solid(Color::fromRgb(0xD02020));
    right.path.addRect(0.1 * w, -h / 2, 0.4 * w, h);
    right.fill = Paint::solid(Color::fromRgb(0x2040D0));
    return VectorArt::make({left, right});
  };
  struct Case {
    const char* name;
    double w, h;  // at scale 1, over a stage's worth of pixels at twice the stage's size
    double x, y;
  };
  for (const Case& c : {Case{"whole", 200, 150, 150, 110}, Case{"near the stage", 2000, 1500, -40, 100}}) {
    auto stage = Stage::create(320, 240);
    CairoRenderer moving;
    moving.setScale(2);
    auto cover = clipWith(stage, halves(c.w, c.h), c.x, c.y);
    cover->setScaleX(0.1);  // from far below: drawn anew when it grows
    cover->setScaleY(0.1);
    moving.render(*stage);
    cover->setScaleX(1);
    cover->setScaleY(1);
    moving.render(*stage);
    ASSERT_EQ(moving.stats().rastersReduced, 1u) << c.name;
    CairoRenderer still;
    still.setScale(2);
    still.render(*stage);
    const Raster& a = moving.frame();
    const Raster& b = still.frame();
    ASSERT_EQ(a.pixels().size(), b.pixels().size());
    size_t far = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) {
      int most = 0;
      for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a.pixels()[i] >> shift) & 0xFF) - int((b.pixels()[i] >> shift) & 0xFF)));
      if (most > 64) ++far;
    }
    EXPECT_LT(far, a.pixels().size() / 100) << c.name;
  }
}

}  // namespace
}  // namespace runtime
