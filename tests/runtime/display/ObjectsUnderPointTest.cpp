/*
 * Checks which leaf objects getObjectsUnderPoint reports for a point, and in what order. The
 * fixture builds a new tree on its own stage for each test, and the tests compare the names of the
 * results from back to front. Points are given in stage coordinates even when the search starts at
 * a nested container, so positions, scales, rotations and masks on the way down all decide the
 * outcome.
 */
#include <gtest/gtest.h>

#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

using namespace runtime;

namespace {

// The lower-left half of a square: its bounding box holds points that it does not paint.
class TriangleGraphic : public Graphic {
 public:
  explicit TriangleGraphic(double size) : size_(size) {}
  Rectangle bounds(bool) const override { return {0, 0, size_, size_}; }
  // With y pointing down, y >= x keeps the lower-left half, and together with y <= size_ it also
  // limits x. For size 20, (7, 3) fails because 3 < 7, while (2, 13) passes.
  bool hitTest(double x, double y) const override { return x >= 0 && y <= size_ && y >= x; }

 private:
  double size_;
};

// Adds the shape on top of the children the parent already has, so the order of calls sets the
// back-to-front order.
std::shared_ptr<Shape> rect(DisplayContainer& parent, const std::string& name, Rectangle r) {
  auto s = make<Shape>(std::make_shared<RectGraphic>(r, 0x00FF00));
  s->setName(name);
  parent.addChild(s);
  return s;
}

ClipPtr clip(DisplayContainer& parent, const std::string& name, double x = 0, double y = 0) {
  auto c = make<Clip>();
  c->setName(name);
  c->setPosition(x, y);
  parent.addChild(c);
  return c;
}

std::vector<std::string> names(const std::vector<DisplayObjectPtr>& nodes) {
  std::vector<std::string> out;
  for (const auto& n : nodes) out.push_back(n->name());
  return out;
}

// back: a 100x100 square; a holder clip at (50, 50) with two nested squares and a text field;
// front: a triangle whose box covers (62, 58) but whose paint does not.
class ObjectsUnderPoint : public ::testing::Test {
 protected:
  // The order of the additions matters: the label joins the holder after the inner clip and so
  // lies in front of both squares, and the front clip joins the stage last.
  void SetUp() override {
    back = rect(*stage, "back", {0, 0, 100, 100});
    holder = clip(*stage, "holder", 50, 50);
    inner = clip(*holder, "inner");
    low = rect(*inner, "low", {0, 0, 40, 40});
    high = rect(*inner, "high", {5, 5, 10, 10});
    text = make<TextField>();
    text->setName("label");
    text->setText("hello");
    text->setBox(30, 20);
    holder->addChild(text);
    auto front = clip(*stage, "front", 55, 55);
    triangle = make<Shape>(std::make_shared<TriangleGraphic>(20));
    triangle->setName("triangle");
    front->addChild(triangle);
  }

  StagePtr stage = Stage::create();
  std::shared_ptr<Shape> back, low, high, triangle;
  ClipPtr holder, inner;
  std::shared_ptr<TextField> text;
};

TEST_F(ObjectsUnderPoint, EveryPaintingLeafBackToFront) {
  // In the holder this is (12, 8), inside low (0..40), high (5..15) and the 30x20 label. In the
  // front clip it is (7, 3), off the triangle's paint.
  EXPECT_EQ(names(stage->getObjectsUnderPoint({62, 58})), (std::vector<std::string>{"back", "low", "high", "label"}))
      << "the triangle's box holds the point, its paint does not";
  // Here the holder sees (7, 18), below high, which ends at y 15, but still within the label's 20.
  // The triangle sees (2, 13) and is hit.
  EXPECT_EQ(names(stage->getObjectsUnderPoint({57, 68})), (std::vector<std::string>{"back", "low", "label", "triangle"}));
  EXPECT_EQ(names(stage->getObjectsUnderPoint({95, 5})), (std::vector<std::string>{"back"}));
  EXPECT_TRUE(stage->getObjectsUnderPoint({300, 300}).empty());
}

TEST_F(ObjectsUnderPoint, OnlyBelowTheAskedContainerAndThroughItsTransforms) {
  // A search from the holder leaves out back and triangle, which are not below it.
  EXPECT_EQ(names(holder->getObjectsUnderPoint({62, 58})), (std::vector<std::string>{"low", "high", "label"}));
  holder->setScaleX(2);  // the squares now reach x = 50 + 80
  // Undoing the scale gives x = (120 - 50) / 2 = 35 and y = 10, inside low but past the right edge
  // of high.
  EXPECT_EQ(names(inner->getObjectsUnderPoint({120, 60})), (std::vector<std::string>{"low"}));
  holder->setScaleX(1);
  holder->setRotation(90);  // (0..40, 0..40) now covers x 10..50, y 50..90
  // Turned back, the point is (10, 20) in the clip: within low, but below high, which ends at y
  // 15.
  EXPECT_EQ(names(inner->getObjectsUnderPoint({30, 60})), (std::vector<std::string>{"low"}));
  EXPECT_TRUE(inner->getObjectsUnderPoint({70, 60}).empty());
}

TEST_F(ObjectsUnderPoint, HiddenAndMaskedAwayNodesAreNotThereButPointerFlagsDoNotMatter) {
  holder->setMouseEnabled(false);
  holder->setMouseChildren(false);
  text->setMouseEnabled(false);
  EXPECT_EQ(names(stage->getObjectsUnderPoint({62, 58})), (std::vector<std::string>{"back", "low", "high", "label"}));

  // Hiding the clip removes both squares below it, while the label, a sibling of the clip, stays.
  inner->setVisible(false);
  EXPECT_EQ(names(stage->getObjectsUnderPoint({62, 58})), (std::vector<std::string>{"back", "label"}));
  inner->setVisible(true);

  auto mask = rect(*stage, "mask", {0, 0, 60, 60});
  mask->setVisible(false);  // a hidden mask still cuts
  inner->setMask(mask);
  EXPECT_EQ(names(stage->getObjectsUnderPoint({62, 58})), (std::vector<std::string>{"back", "label"}))
      << "the mask cuts the inner squares away at x 62";
  // At (56, 56) the mask lets the squares through. The triangle sees (1, 1), exactly on its
  // slanted edge, which counts as painted.
  EXPECT_EQ(names(stage->getObjectsUnderPoint({56, 56})),
            (std::vector<std::string>{"back", "low", "high", "label", "triangle"}));
}

}  // namespace
