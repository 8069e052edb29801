#include <gtest/gtest.h>

#include "runtime/art/VectorArt.h"

namespace runtime {
namespace {

ShapeItem filled(Path p, FillRule rule = FillRule::NonZero) {
  ShapeItem item;
  p.setFillRule(rule);
  item.path = std::move(p);
  item.fill = Paint::solid(Color::fromRgb(0xFF0000));
  return item;
}

// A "C" around (50, 50): a band between radii 20 and 40, open over +-45 degrees on the right.
Path crescent() {
  double o = 40 * M_SQRT1_2, i = 20 * M_SQRT1_2;
  Path p;
  p.moveTo(50 + o, 50 - o);
  p.arcTo(40, 40, 0, true, false, 50 + o, 50 + o);  // outer edge, the long way round the left
  p.lineTo(50 + i, 50 + i);
  p.arcTo(20, 20, 0, true, true, 50 + i, 50 - i);
  p.close();
  return p;
}

TEST(VectorArtTest, HitTestIsTrueInsideACurveAndFalseInAGapOfItsBounds) {
  auto art = VectorArt::make({filled(crescent())});
  Rectangle b = art->bounds(false);
  EXPECT_TRUE(b.contains(55, 50));
  EXPECT_TRUE(art->hitTest(20, 50));   // in the band, left of centre
  EXPECT_TRUE(art->hitTest(50, 15));   // near the top of the curve
  EXPECT_FALSE(art->hitTest(55, 50));  // the hollow of the C, inside the bounds
  EXPECT_FALSE(art->hitTest(75, 50));  // the mouth of the C, between the radii
  EXPECT_FALSE(art->hitTest(15, 15));  // the corner of the bounds, outside the curve
  EXPECT_FALSE(art->hitTest(500, 50));
}

TEST(VectorArtTest, FillRuleDecidesTheHoleOfNestedOutlines) {
  Path rings;
  rings.addEllipse(0, 0, 30, 30);
  rings.addEllipse(0, 0, 10, 10);  // same direction
  auto nonzero = VectorArt::make({filled(rings, FillRule::NonZero)});
  auto evenodd = VectorArt::make({filled(rings, FillRule::EvenOdd)});
  EXPECT_TRUE(nonzero->hitTest(0, 0));
  EXPECT_FALSE(evenodd->hitTest(0, 0));
  EXPECT_TRUE(evenodd->hitTest(20, 0));
}

TEST(VectorArtTest, StrokeHitsWithinHalfItsWidthOnly) {
  ShapeItem ring;
  ring.path.addEllipse(0, 0, 50, 50);
  ring.stroke = Paint::solid(Color{});
  ring.strokeStyle.width = 10;
  auto art = VectorArt::make({ring});
  EXPECT_TRUE(art->hitTest(54.5, 0));
  EXPECT_TRUE(art->hitTest(45.5, 0));
  EXPECT_FALSE(art->hitTest(56, 0));
  EXPECT_FALSE(art->hitTest(0, 0));  // not filled
}

TEST(VectorArtTest, BoundsWithStrokesGrowByHalfTheStrokeWidth) {
  ShapeItem box = filled({});
  box.path.addRect(10, 20, 100, 50);
  box.stroke = Paint::solid(Color{});
  box.strokeStyle.width = 8;
  auto art = VectorArt::make({box});
  EXPECT_EQ(art->bounds(false), (Rectangle{10, 20, 100, 50}));
  EXPECT_EQ(art->bounds(true), (Rectangle{6, 16, 108, 58}));
}

TEST(VectorArtTest, ItemTransformsPlaceItemsInTheArt) {
  ShapeItem a = filled({}), b = filled({});
  a.path.addRect(0, 0, 10, 10);
  b.path.addRect(0, 0, 10, 10);
  b.transform = Matrix::translation(100, 0) * Matrix::scaling(2, 3);
  auto art = VectorArt::make({a, b});
  EXPECT_EQ(art->bounds(false), (Rectangle{0, 0, 120, 30}));
  EXPECT_TRUE(art->hitTest(119, 29));
  EXPECT_FALSE(art->hitTest(50, 5));  // between the items
}

TEST(VectorArtTest, TransparentFillsStillCountAsHitAreasButAbsentPaintDoesNot) {
  ShapeItem hitArea = filled({});
  hitArea.path.addRect(0, 0, 10, 10);
  hitArea.fill = Paint::solid(Color{0, 0, 0, 0});
  ShapeItem nothing;
  nothing.path.addRect(50, 50, 10, 10);
  auto art = VectorArt::make({hitArea, nothing});
  EXPECT_TRUE(art->hitTest(5, 5));
  EXPECT_FALSE(art->hitTest(55, 55));
  EXPECT_EQ(art->bounds(true), (Rectangle{0, 0, 10, 10}));
}

TEST(VectorArtTest, EveryArtHasItsOwnSerial) {
  auto a = VectorArt::make({}), b = VectorArt::make({});
  EXPECT_NE(a->serial(), b->serial());
  EXPECT_TRUE(a->bounds(true).isEmpty());
  EXPECT_FALSE(a->hitTest(0, 0));
}

}  // namespace
}  // namespace runtime
