/*
 * Checks a button's press and release cycle, its id taken from its instance name, and the switches
 * that silence it. A page timeline places the button, so its name and 0.8 scale come from the
 * placement. The fixture's click function records the event and enlarges the button, which lets
 * the tests see whether a release put the base scale back.
 */
#include <gtest/gtest.h>

#include "game_engine/items/ItemFixture.h"
#include "runtime/events/MouseEvent.h"
#include "units/dressup/util/DressupButton.h"

using runtime::Value;
using units::dressup::util::DressupButton;

namespace {

// A button symbol drawn as a 40 x 20 box with a 10-unit gap in the middle, two frames long.
const runtime::Class& buttonSymbol() {
  static runtime::Class& symbol = []() -> runtime::Class& {
    auto& c = runtime::Class::define("TestDressupButton_", &DressupButton::classInfo(),
                                     [] { return std::static_pointer_cast<runtime::Object>(std::make_shared<DressupButton>()); });
    runtime::PlacementSource left, right;
    // The halves cover x 0 to 15 and 25 to 40, leaving 15 to 25 undrawn for the pointer test.
    left.make = [] { return items_tests::rectShape(0, 0, 15, 20); };
    right.make = [] { return items_tests::rectShape(25, 0, 15, 20); };
    runtime::PlacementState a, b;
    a.id = 1;
    a.depth = 1;
    b.id = 2;
    b.depth = 2;
    c.setTimeline(runtime::TimelineBuilder(2).source(1, left).source(2, right).key(1, 2, a).key(1, 2, b).build());
    return c;
  }();
  return symbol;
}

// A page placing one button with the given instance name at (100, 100), scaled 0.8.
runtime::ClipPtr pageWith(const std::string& name) {
  runtime::PlacementSource src;
  // The name travels with the placement rather than being set afterwards, so the button's id can
  // be checked as the result of being placed.
  src.name = name;
  src.make = [] { return std::static_pointer_cast<runtime::DisplayObject>(buttonSymbol().instantiate()); };
  runtime::PlacementState s;
  s.id = 1;
  s.depth = 1;
  s.x = 100;
  s.y = 100;
  s.scaleX = s.scaleY = 0.8;
  auto page = runtime::make<runtime::Clip>(runtime::TimelineBuilder(1).source(1, src).key(1, 1, s).build());
  return page;
}

}  // namespace

class DressupButtonFixture : public items_tests::ItemStage {
 protected:
  // The button is read from the page as child 0. The click function reaches it through
  // last_button, which must therefore be set before the first press. Placing another button
  // redirects that pointer, and earlier click functions would then scale the newer one.
  std::shared_ptr<DressupButton> placed(const std::string& name) {
    auto page = pageWith(name);
    stage->addChild(page);
    auto button = std::dynamic_pointer_cast<DressupButton>(page->getChildAt(0));
    button->click_func(runtime::fn([this](Value event) {
      events.push_back(event.as<runtime::MouseEvent>());
      last_button->setScaleX(1.3);
      last_button->setScaleY(1.3);
    }));
    last_button = button;
    ticks(1);
    return button;
  }
  std::vector<std::shared_ptr<runtime::MouseEvent>> events;
  std::shared_ptr<DressupButton> last_button;
};

TEST_F(DressupButtonFixture, ConstructionTakesTheItemIdAndArmsTheWholeBox) {
  auto button = placed("item_12_1");
  EXPECT_EQ(button->bid(), 12u);
  EXPECT_TRUE(button->buttonMode());
  EXPECT_EQ(button->currentFrame(), 1);
  EXPECT_FALSE(button->isPlaying());
  // The gap between the two drawn halves answers the pointer: (100 + 20 * 0.8, 105).
  EXPECT_EQ(stage->pointerTargetAt(116, 105), button.get());

  // A name without a number part gives id 0.
  EXPECT_EQ(placed("button")->bid(), 0u);
}

TEST_F(DressupButtonFixture, ItActsWhenThePointerGoesDownAndReturnsToItsBaseScaleOnRelease) {
  auto button = placed("item_12_1");
  // At scale 0.8 this point is local (12.5, 12.5), inside the left half. It is still over the
  // button once the click has scaled it to 1.3, so the release that follows counts as one over the
  // button.
  press(110, 110);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->type(), runtime::MouseEvent::MOUSE_DOWN);
  EXPECT_EQ(button->scaleX(), 1.3);
  release();
  // The comparison is exact: the placed scale has to come back unchanged, not merely close to it.
  EXPECT_EQ(button->scaleX(), 0.8);
  EXPECT_EQ(button->scaleY(), 0.8);
  press(110, 110);
  release();
  EXPECT_EQ(events.size(), 2u) << "once per press and release";
}

TEST_F(DressupButtonFixture, AReleaseAwayFromTheButtonLeavesItDeafUntilAReleaseOverIt) {
  auto button = placed("item_12_1");
  press(110, 110);
  moveTo(600, 600);
  release();
  EXPECT_EQ(button->scaleX(), 1.3) << "no release over the button";
  // The earlier press still awaits its release, so this one is ignored. The release after it, over
  // the button, restores the scale and makes the next press count.
  press(110, 110);
  EXPECT_EQ(events.size(), 1u) << "deaf to presses";
  release();
  EXPECT_EQ(button->scaleX(), 0.8);
  press(110, 110);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(DressupButtonFixture, HoverOffIsDeafAndAButtonWithACloneLosesItsClickFunction) {
  auto button = placed("item_3_1");
  // Hover off blocks the press but keeps the click function, a different state from the clone case
  // below.
  button->setHover(false);
  press(110, 110);
  release();
  EXPECT_TRUE(events.empty());

  button->has_clone(true);
  button->setHover(true);
  press(110, 110);
  release();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(button->has_clone());
  // Clearing the flag and turning hover on again does not bring the function back; a caller would
  // have to set click_func anew.
  button->has_clone(false);
  button->setHover(true);
  press(110, 110);
  EXPECT_TRUE(events.empty()) << "the click function is gone for good";
  button->bid(30);
  EXPECT_EQ(button->bid(), 30u);
}
