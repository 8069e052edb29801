#include <gtest/gtest.h>

#include "runtime/native/render/VectorRasterizer.h"
#include "runtime/render/GlowEffect.h"

namespace runtime {
namespace {

// A disc of radius 20 around (30, 30), half-transparent red, with an opaque black ring.
std::shared_ptr<const VectorArt> disc(double fill_alpha = 0.5) {
  ShapeItem item;
  item.path.addEllipse(30, 30, 20, 20);
  item.fill = Paint::solid(Color::fromRgb(0xFF0000, fill_alpha));
  return VectorArt::make({item});
}

TEST(VectorRasterizerTest, RasterCoversTheArtAndKeepsItsPlace) {
  Raster r = VectorRasterizer::rasterize(*disc(1), Matrix::translation(100, 50), {});
  EXPECT_LE(r.originX, 110);
  EXPECT_LE(r.originY, 60);
  EXPECT_GE(r.originX + r.width, 150);
  EXPECT_LT(r.width, 46);  // no more than a little room around the disc
  EXPECT_EQ(r.pixelAt(130, 80), 0xFFFF0000u);
  EXPECT_EQ(r.pixelAt(111, 61), 0u);  // corner of the box, outside the disc
}

TEST(VectorRasterizerTest, APartOfTheRasterHasThePixelsOfTheWhole) {
  Matrix m = Matrix::translation(3.3, 1.7) * Matrix::scaling(40, 40);  // a disc 1600 pixels across
  Raster whole = VectorRasterizer::rasterize(*disc(0.8), m, {});
  PixelRect window{1000, 700, 1300, 900};  // across the disc's edge
  Raster part = VectorRasterizer::rasterizeWithin(*disc(0.8), m, {}, window);
  ASSERT_EQ(part.originX, 1000);
  ASSERT_EQ(part.width, 300);
  ASSERT_EQ(part.height, 200);
  int differing = 0;
  for (int y = window.y0; y < window.y1; ++y)
    for (int x = window.x0; x < window.x1; ++x) differing += part.pixelAt(x, y) != whole.pixelAt(x, y);
  EXPECT_EQ(differing, 0);
  // Art too large for one raster is still drawn where a window asks.
  Raster huge = VectorRasterizer::rasterizeWithin(*disc(1), Matrix::scaling(400, 400), {}, {8000, 8000, 8100, 8100});
  EXPECT_EQ(huge.pixelAt(8050, 8050), 0xFFFF0000u);
  EXPECT_TRUE(VectorRasterizer::rasterize(*disc(1), Matrix::scaling(400, 400), {}).empty());
}

TEST(VectorRasterizerTest, ScaleAndRotationAreDrawnIntoTheRaster) {
  ShapeItem bar;
  bar.path.addRect(0, 0, 40, 4);
  bar.fill = Paint::solid(Color::fromRgb(0x0000FF));
  auto art = VectorArt::make({bar});
  Raster r = VectorRasterizer::rasterize(*art, Matrix::compose(0, 0, 2, 2, 90), {});
  // 40 x 4 scaled twice and turned a quarter: 8 wide, 80 tall, to the left of the origin.
  EXPECT_EQ(r.pixelAt(-4, 70), 0xFF0000FFu);
  EXPECT_EQ(r.pixelAt(4, 70), 0u);
  EXPECT_EQ(r.pixelAt(-4, 85), 0u);
}

TEST(VectorRasterizerTest, TintShowsTheTintColourAndKeepsTransparency) {
  Raster plain = VectorRasterizer::rasterize(*disc(), {}, {});
  Raster tinted = VectorRasterizer::rasterize(*disc(), {}, ColorTransform::tint(0x00FF00));
  uint32_t inside = tinted.pixelAt(30, 30);
  EXPECT_NEAR(Raster::alphaOf(inside), 128, 1);
  EXPECT_EQ(Raster::alphaOf(inside), Raster::alphaOf(plain.pixelAt(30, 30)));
  EXPECT_EQ(Raster::straightRgb(inside), 0x00FF00u);
  EXPECT_EQ(tinted.pixelAt(12, 12), 0u);  // outside the disc stays clear
  // The edge keeps its smoothing: a partly covered pixel has partial alpha in both.
  EXPECT_EQ(Raster::alphaOf(tinted.pixelAt(10, 30)), Raster::alphaOf(plain.pixelAt(10, 30)));
}

TEST(VectorRasterizerTest, AlphaMultiplierAndGradientsGoThroughTheColourTransform) {
  ShapeItem item;
  item.path.addRect(0, 0, 100, 10);
  item.fill = Paint::linear(0, 0, 100, 0, {{0, Color::fromRgb(0x000000)}, {1, Color::fromRgb(0xFFFFFF)}});
  auto art = VectorArt::make({item});
  Raster plain = VectorRasterizer::rasterize(*art, {}, {});
  EXPECT_LT((plain.pixelAt(5, 5) & 0xFF), 20u);
  EXPECT_GT((plain.pixelAt(95, 5) & 0xFF), 235u);
  ColorTransform half;
  half.alphaMultiplier = 0.5;
  half.redOffset = 255;
  Raster faded = VectorRasterizer::rasterize(*art, {}, half);
  EXPECT_NEAR(Raster::alphaOf(faded.pixelAt(5, 5)), 128, 1);
  EXPECT_GT((Raster::straightRgb(faded.pixelAt(5, 5)) >> 16) & 0xFF, 250u);
}

TEST(VectorRasterizerTest, OpacityOfAFilledAndStrokedItemIsOneLayer) {
  ShapeItem item;
  item.path.addRect(10, 10, 40, 40);
  item.fill = Paint::solid(Color::fromRgb(0xFF0000));
  item.stroke = Paint::solid(Color::fromRgb(0xFF0000));
  item.strokeStyle.width = 10;
  item.opacity = 0.5;
  Raster r = VectorRasterizer::rasterize(*VectorArt::make({item}), {}, {});
  // Where stroke and fill overlap (just inside the edge) the alpha is no higher than elsewhere.
  EXPECT_EQ(Raster::alphaOf(r.pixelAt(12, 30)), Raster::alphaOf(r.pixelAt(30, 30)));
  EXPECT_EQ(Raster::alphaOf(r.pixelAt(7, 30)), Raster::alphaOf(r.pixelAt(30, 30)));
}

TEST(GlowEffectTest, GlowAppearsOutsideTheEdgeOnlyWithTheFilter) {
  Raster source = VectorRasterizer::rasterize(*disc(1), {}, {});
  ASSERT_EQ(source.pixelAt(53, 30), 0u);  // 3 px outside the disc
  GlowStyle glow;
  glow.color = 0x00FF00;
  glow.blurX = glow.blurY = 10;
  glow.strength = 2;
  Raster glowing = GlowEffect::apply(source, glow);
  uint32_t halo = glowing.pixelAt(53, 30);
  EXPECT_GT(Raster::alphaOf(halo), 40);
  EXPECT_EQ(Raster::straightRgb(halo), 0x00FF00u);
  EXPECT_EQ(glowing.pixelAt(30, 30), 0xFFFF0000u);  // the source stays on top
  EXPECT_EQ(glowing.pixelAt(70, 30), 0u);             // beyond the blur's reach
  EXPECT_LT(glowing.originX, source.originX);         // the raster grew to hold the halo
}

TEST(GlowEffectTest, MorePassesAndStrengthReachFurther) {
  Raster source = VectorRasterizer::rasterize(*disc(1), {}, {});
  GlowStyle one;
  one.blurX = one.blurY = 8;
  GlowStyle three = one;
  three.quality = 3;
  EXPECT_EQ(GlowEffect::apply(source, one).pixelAt(57, 30), 0u);
  EXPECT_GT(Raster::alphaOf(GlowEffect::apply(source, three).pixelAt(57, 30)), 0);
  GlowStyle strong = one;
  strong.strength = 6;
  EXPECT_GT(Raster::alphaOf(GlowEffect::apply(source, strong).pixelAt(52, 30)),
            Raster::alphaOf(GlowEffect::apply(source, one).pixelAt(52, 30)));
}

TEST(GlowEffectTest, KnockoutAndInnerGlow) {
  Raster source = VectorRasterizer::rasterize(*disc(1), {}, {});
  GlowStyle knock;
  knock.blurX = knock.blurY = 10;
  knock.knockout = true;
  Raster k = GlowEffect::apply(source, knock);
  EXPECT_EQ(k.pixelAt(30, 30), 0u);  // the shape itself is cut out
  EXPECT_GT(Raster::alphaOf(k.pixelAt(53, 30)), 0);

  GlowStyle inner = knock;
  inner.knockout = false;
  inner.inner = true;
  inner.color = 0x0000FF;
  Raster in = GlowEffect::apply(source, inner);
  EXPECT_EQ(in.pixelAt(53, 30), 0u);                        // nothing outside
  EXPECT_GT(in.pixelAt(48, 30) & 0xFF, 0u);                 // blue inside near the edge
  EXPECT_EQ(in.pixelAt(30, 30), 0xFFFF0000u);               // the centre is far from the edge
}

}  // namespace
}  // namespace runtime
