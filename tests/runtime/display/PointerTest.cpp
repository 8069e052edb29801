/*
 * Drives a stage with pointer moves, presses and releases, and checks which object is targeted,
 * which events fire in what order, and how dragging and masks behave. A separate test covers
 * coordinate conversion and bounds. The stage remembers what the pointer was over and where it was
 * pressed, so an expected log follows from the whole sequence of calls before it. The event tests
 * collect the entries of several nodes in one shared log to show their relative order.
 */
#include <gtest/gtest.h>

#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"

using namespace runtime;

namespace {

// The painted shape is a child at the clip's own origin, so x, y, w and h describe the box in the
// parent's space. The tests expect the clip, not the shape inside it, as the pointer target.
ClipPtr box(const std::string& name, double x, double y, double w, double h) {
  auto c = make<Clip>();
  c->setName(name);
  c->setPosition(x, y);
  c->addChild(make<Shape>(std::make_shared<RectGraphic>(Rectangle{0, 0, w, h}, 0xFF0000)));
  return c;
}

// Each entry reads "name:type", with "(bubbled)" appended when the event was aimed at another
// node. The log and the node are captured by reference and must outlive the listeners.
void listenAll(DisplayObject& node, std::vector<std::string>& log) {
  for (const std::string& type : {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER,
                                  MouseEvent::ROLL_OUT, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK}) {
    // The type is captured by value because the strings of the loop's list are gone by the time a
    // listener runs.
    node.addEventListener(type, fn([&log, &node, type](Value e) {
      auto ev = e.as<Event>();
      log.push_back(node.name() + ":" + type + (ev->target() == &node ? "" : "(bubbled)"));
    }));
  }
}

}  // namespace

TEST(Pointer, RollOverDoesNotBubbleButMouseOverDoes) {
  auto stage = Stage::create();
  auto parent = box("parent", 0, 0, 10, 10);
  // The child lies well outside its parent's own 10x10 square, so the pointer can be over either
  // one alone.
  auto child = box("child", 100, 100, 50, 50);
  stage->addChild(parent);
  parent->addChild(child);
  std::vector<std::string> log;
  listenAll(*parent, log);
  listenAll(*child, log);
  stage->pointerMove(120, 120);
  // mouseOver goes to the child and bubbles up, whereas rollOver is sent to each newly entered
  // object on its own, the outer one first.
  EXPECT_EQ(log, (std::vector<std::string>{"child:mouseOver", "parent:mouseOver(bubbled)", "parent:rollOver",
                                           "child:rollOver"}));
  log.clear();
  stage->pointerMove(5, 5);  // still inside parent, out of child
  // The parent counted as entered while the pointer was over its child, so it gets neither rollOut
  // nor a second rollOver. Its mouseOver is not marked as bubbled because it is now the target
  // itself.
  EXPECT_EQ(log, (std::vector<std::string>{"child:mouseOut", "parent:mouseOut(bubbled)", "child:rollOut",
                                           "parent:mouseOver"}));
}

TEST(Pointer, ClickNeedsPressAndReleaseOnTheSameTarget) {
  auto stage = Stage::create();
  auto a = box("a", 0, 0, 50, 50);
  auto b = box("b", 100, 0, 50, 50);
  stage->addChild(a);
  stage->addChild(b);
  std::vector<std::string> log;
  listenAll(*a, log);
  listenAll(*b, log);
  stage->pointerMove(10, 10);
  stage->pointerDown();
  stage->pointerUp();
  // The second press lands on a but is released over b, so b gets a mouseUp and neither gets a
  // click.
  stage->pointerDown();
  stage->pointerMove(110, 10);
  stage->pointerUp();
  EXPECT_EQ(log, (std::vector<std::string>{"a:mouseOver", "a:rollOver", "a:mouseDown", "a:mouseUp", "a:click",
                                           "a:mouseDown", "a:mouseOut", "a:rollOut", "b:mouseOver", "b:rollOver",
                                           "b:mouseUp"}));
}

TEST(Pointer, TargetRules) {
  auto stage = Stage::create();
  auto front = box("front", 0, 0, 50, 50);
  auto back = box("back", 0, 0, 100, 100);
  stage->addChild(back);
  stage->addChild(front);
  // Both boxes cover this point, and the one added later lies on top and wins.
  EXPECT_EQ(stage->pointerTargetAt(10, 10), front.get());
  EXPECT_EQ(stage->pointerTargetAt(70, 70), back.get());
  // Where nothing is hit, the stage itself is the target, not null.
  EXPECT_EQ(stage->pointerTargetAt(500, 500), stage.get());
  // A box with the pointer switched off lets the hit pass through to the one behind it.
  front->setMouseEnabled(false);
  EXPECT_EQ(stage->pointerTargetAt(10, 10), back.get());
  front->setMouseEnabled(true);
  auto holder = make<Clip>();
  holder->setName("holder");
  stage->addChild(holder);
  auto inside = box("inside", 200, 200, 20, 20);
  holder->addChild(inside);
  EXPECT_EQ(stage->pointerTargetAt(205, 205), inside.get());
  // The holder now answers for its children: a hit on the inside box is reported as the holder.
  holder->setMouseChildren(false);
  EXPECT_EQ(stage->pointerTargetAt(205, 205), holder.get());
  // The holder paints nothing of its own, so once its only child is hidden the hit falls through
  // to the stage.
  inside->setVisible(false);
  EXPECT_EQ(stage->pointerTargetAt(205, 205), stage.get());
}

TEST(Pointer, ReleaseOverNothingTargetsTheStage) {
  auto stage = Stage::create();
  int ups = 0;
  // Capturing the stage pointer by reference matters: a copy held by the stage's own listener
  // would keep the stage alive forever.
  stage->addEventListener(MouseEvent::MOUSE_UP, fn([&](Value e) {
    if (e.as<Event>()->target() == stage.get()) ++ups;
  }));
  stage->pointerMove(10, 10);
  stage->pointerDown();
  stage->pointerUp();
  EXPECT_EQ(ups, 1);
}

TEST(Pointer, DragKeepsTheOffsetItHad) {
  auto stage = Stage::create();
  auto item = box("item", 100, 100, 40, 40);
  stage->addChild(item);
  stage->pointerMove(110, 120);
  // The pointer is at (110, 120) and the item at (100, 100), so the offset (10, 20) is kept: a
  // move to (210, 150) puts the item at (200, 130).
  item->startDrag();
  stage->pointerMove(210, 150);
  EXPECT_DOUBLE_EQ(item->x(), 200);
  EXPECT_DOUBLE_EQ(item->y(), 130);
  item->stopDrag();
  stage->pointerMove(0, 0);
  EXPECT_DOUBLE_EQ(item->x(), 200);
}

TEST(Geometry, LocalGlobalAndBoundsWithStrokes) {
  auto stage = Stage::create();
  auto parent = make<Clip>();
  parent->setPosition(100, 50);
  parent->setScaleX(2);
  stage->addChild(parent);
  auto s = make<Shape>(std::make_shared<RectGraphic>(Rectangle{0, 0, 10, 10}, 0, 1.0, 2.0, 0));
  s->setPosition(5, 5);
  parent->addChild(s);
  // The shape's position comes first, then the parent's scale and position: x = (1 + 5) * 2 + 100
  // = 112 and y = 1 + 5 + 50 = 56.
  Point g = s->localToGlobal({1, 1});
  EXPECT_DOUBLE_EQ(g.x, 112);
  EXPECT_DOUBLE_EQ(g.y, 56);
  Point back = s->globalToLocal(g);
  EXPECT_NEAR(back.x, 1, 1e-9);
  EXPECT_EQ(s->getRect(stage.get()), (Rectangle{110, 55, 20, 10}));
  // getBounds includes the stroke, which reaches 1 unit beyond each edge, and getRect does not.
  // With the parent's x scale of 2, the left edge is 100 + (5 - 1) * 2 = 108 and the width 12 * 2
  // = 24.
  EXPECT_EQ(s->getBounds(stage.get()), (Rectangle{108, 54, 24, 12}));
  EXPECT_DOUBLE_EQ(parent->width(), 24);
  // Setting the width changes the scale: the unscaled content is 12 wide with its stroke, and 48 /
  // 12 = 4.
  parent->setWidth(48);
  EXPECT_DOUBLE_EQ(parent->scaleX(), 4);
}

TEST(Pointer, AMaskTakesNoPointerInputButClipsWhatItMasks) {
  auto stage = Stage::create();
  auto item = box("item", 0, 0, 100, 100);
  auto mask = box("mask", 0, 0, 50, 50);
  stage->addChild(item);
  stage->addChild(mask);
  item->setMask(mask);
  EXPECT_EQ(stage->pointerTargetAt(10, 10), item.get()) << "the mask on top lets the press through";
  EXPECT_EQ(stage->pointerTargetAt(70, 70), stage.get()) << "outside the mask the item is cut away";
  // Once released from its role, the mask is an ordinary box again and, being added last, takes
  // the hit.
  item->setMask(nullptr);
  EXPECT_EQ(stage->pointerTargetAt(10, 10), mask.get());
}
