/*
 * Plays pointer gestures on an opened unit and compares what is worn, which buttons show and which
 * ids sit in the controller's shared hidden list. Buttons and worn elements have clones; a press
 * on a button swaps its clone in, and the place of release decides whether the item changes sides
 * or the clone goes back. The way back takes time, so a clone released by hand is given ticks
 * before the result is read or the next drag begins.
 */
#include <gtest/gtest.h>

#include "game_engine/items/IFDrag.h"
#include "units/dressup/FeatureLibrary.h"

namespace {

using dressup_tests::shownElements;
using dressup_tests::wornItems;
using units::dressup::control::MainController;
using Ids = std::vector<uint32_t>;
using Names = std::vector<std::string>;

// Drag items 1, 5 and 6: their buttons are dragged onto the body, their worn items off it.
class DragModeTest : public dressup_tests::FeatureLibraryTest {
 protected:
  // The base fixture must be set up first, because open builds the unit that the helpers below
  // search.
  void SetUp() override {
    FeatureLibraryTest::SetUp();
    open("DragGame_");
  }
  runtime::Point bodyCentre() const { return centreOf(*unit->character()->getChildByName("skin")); }
  // Away from both zones.
  static runtime::Point elsewhere() { return {300, 650}; }
  runtime::Point buttonZoneSpot() const { return {100, 50}; }
  void turnTo(const std::string& category) {
    auto tab = unitChild(category);
    runtime::Point p = centreOf(*tab);
    press(p);
    stage->pointerUp();
    ticks(12);  // the page turn waits 0.3 seconds
  }
  // Gives null both for an object that is not an Item and for an Item without a drag function. The
  // tests dereference the result directly, so pass only clones that are known to be draggable.
  std::shared_ptr<game_engine::items::IFDrag> dragOf(const runtime::DisplayObjectPtr& copy) const {
    auto item = std::dynamic_pointer_cast<game_engine::items::Item>(copy);
    return item ? std::dynamic_pointer_cast<game_engine::items::IFDrag>(item->getFuncByType("drag")) : nullptr;
  }
  // Returns a copy of the shared list, so a test has to call it again after each gesture. An id
  // can appear more than once.
  std::vector<int32_t> hidden() const { return MainController::shared().hidden_btns; }
};

TEST_F(DragModeTest, AButtonCopyLiesOverItsButtonIsNamedAfterItAndWaitsHidden) {
  auto source = button("item_5_1");
  auto copy = unitChild("item_5_1_clone");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(&copy->getClass(), &source->getClass());
  EXPECT_FALSE(copy->visible());
  // Both rectangles are taken in stage coordinates because the clone and the button have different
  // parents, so their own x and y could not be compared.
  runtime::Rectangle over = copy->getBounds(stage.get()), under = source->getBounds(stage.get());
  EXPECT_DOUBLE_EQ(over.x, under.x);
  EXPECT_DOUBLE_EQ(over.y, under.y);
  EXPECT_TRUE(source->visible());
  EXPECT_TRUE(source->has_clone());
  // Copies for the drag ids whose buttons are on page 1; none for item 2 or the colour button.
  Names copies;
  for (const auto& clone : buttonsCtrl().clones()) copies.push_back(clone->clone()->name());
  // Item 6 is a drag item too, but its button is on page 2, so it has no clone yet.
  EXPECT_EQ(copies, (Names{"item_1_1_clone", "item_5_1_clone"}));
  EXPECT_EQ(unitChild("item_2_1_clone"), nullptr);
}

TEST_F(DragModeTest, ACopyMadeWhileThePointerIsElsewhereStillLiesOverItsButton) {
  // A second unit built with the pointer far from the buttons.
  stage->pointerMove(900, 700);
  // This replaces the unit opened by SetUp, so the lookups below find the clones built while the
  // pointer was at (900, 700).
  open("DragGame_");
  runtime::Rectangle over = unitChild("item_1_1_clone")->getBounds(stage.get());
  runtime::Rectangle under = button("item_1_1")->getBounds(stage.get());
  EXPECT_DOUBLE_EQ(over.x, under.x);
  EXPECT_DOUBLE_EQ(over.y, under.y);
}

TEST_F(DragModeTest, DroppingAButtonCopyOnTheBodyPutsTheItemOnAndHidesItsButton) {
  auto source = button("item_5_1");
  auto copy = unitChild("item_5_1_clone");
  // The centre is taken while the button is still in place and is reused for the second gesture,
  // after the first has hidden the button and shown it again.
  runtime::Point start = centreOf(*source);
  press(start);
  EXPECT_FALSE(source->visible()) << "the copy takes the button's place";
  EXPECT_TRUE(copy->visible());
  EXPECT_EQ(unit->getChildIndex(copy.get()), unit->numChildren() - 1) << "raised to the top of the unit";
  EXPECT_EQ(wornItems(), Ids{}) << "pressing alone chooses nothing";
  stage->pointerUp();
  // The clone was released without reaching the body and needs time to go back. The drag below
  // must start from a button that is at rest.
  ticks(40);

  drag(start, bodyCentre());
  EXPECT_EQ(wornItems(), Ids{5});
  EXPECT_EQ(shownElements(5), (Names{"item_5_1_1", "item_5_1_2"}));
  EXPECT_FALSE(source->visible());
  EXPECT_FALSE(copy->visible());
  EXPECT_EQ(hidden(), (std::vector<int32_t>{5, 5})) << "once by the press hook, once by the return";

  // A reset takes the item off and shows every button again.
  runtime::Point reset = centreOf(*unitChild("reset_but"));
  press(reset);
  stage->pointerUp();
  EXPECT_EQ(wornItems(), Ids{});
  EXPECT_TRUE(source->visible());
  EXPECT_EQ(hidden(), std::vector<int32_t>{});
}

TEST_F(DragModeTest, ReleasingAButtonCopyElsewhereChangesNothing) {
  auto source = button("item_1_1");
  auto copy = unitChild("item_1_1_clone");
  runtime::Point start = centreOf(*source);
  drag(start, elsewhere());
  EXPECT_EQ(wornItems(), Ids{});
  EXPECT_TRUE(source->visible());
  EXPECT_FALSE(copy->visible());
  EXPECT_EQ(hidden(), std::vector<int32_t>{});
  // The button never moved, so its present bounds serve as the reference for where the clone must
  // end up.
  runtime::Rectangle back = copy->getBounds(stage.get());
  EXPECT_DOUBLE_EQ(back.x, source->getBounds(stage.get()).x) << "the copy travelled back over its button";
}

TEST_F(DragModeTest, PageTwoGetsItsCopiesOnItsFirstVisitAndPageOneNewActivatorsOnTheWayBack) {
  turnTo("cat_2");
  ASSERT_EQ(buttonsCtrl().holder()->currentFrame(), 2);
  // Two clones come from page 1 and one from this page. New clones are appended, which puts that
  // of item 6 at index 2.
  ASSERT_EQ(buttonsCtrl().clones().size(), 3u);
  EXPECT_EQ(buttonsCtrl().clones()[2]->clone()->name(), "item_6_1_clone");
  EXPECT_EQ(dragOf(buttonsCtrl().clones()[2]->clone())->activator(), button("item_6_1"));
  EXPECT_EQ(MainController::shared().visited_frames, (std::vector<int>{1, 2}));

  turnTo("cat_1");
  ASSERT_EQ(buttonsCtrl().clones().size(), 3u) << "a page seen before makes no copies";
  // The button is looked up again after the page turn because going back creates new button
  // instances. A pointer kept from before would not be the object that the old clone has to be
  // tied to now.
  auto fresh = button("item_5_1");
  EXPECT_TRUE(fresh->has_clone());
  EXPECT_EQ(dragOf(unitChild("item_5_1_clone"))->activator(), fresh);
  EXPECT_EQ(dragOf(unitChild("item_1_1_clone"))->activator(), button("item_1_1"));

  // The new instance drags the old copy.
  drag(centreOf(*fresh), bodyCentre());
  EXPECT_EQ(wornItems(), Ids{5});
  EXPECT_FALSE(fresh->visible());
}

TEST_F(DragModeTest, AWornTwoElementItemIsDraggedOffTheBodyAndBack) {
  drag(centreOf(*button("item_5_1")), bodyCentre());
  ASSERT_EQ(shownElements(5), (Names{"item_5_1_1", "item_5_1_2"}));
  auto jacket = element("item_5_1_1");
  // Measured while the jacket is on the body, because the same point starts both drags: the one
  // that ends elsewhere and, once the jacket has returned, the one that ends on the buttons.
  runtime::Point on_body = centreOf(*jacket);

  // While dragged, the item has left the body: both elements hidden at once.
  press(on_body);
  stage->pointerMove(elsewhere().x, elsewhere().y);
  // A single tick is enough here: the elements have to vanish as soon as the drag is under way,
  // not when it ends.
  ticks(1);
  EXPECT_EQ(shownElements(5), Names{});
  auto main_copy = unitChild("item_5_1_1_clone");
  ASSERT_NE(main_copy, nullptr);
  EXPECT_TRUE(main_copy->visible());
  stage->pointerUp();
  ticks(40);
  EXPECT_EQ(shownElements(5), (Names{"item_5_1_1", "item_5_1_2"})) << "released elsewhere: back on the body";
  EXPECT_FALSE(main_copy->visible());
  EXPECT_FALSE(button("item_5_1")->visible());

  drag(on_body, buttonZoneSpot());
  EXPECT_EQ(shownElements(5), Names{}) << "dropped on the buttons: off the body";
  EXPECT_EQ(wornItems(), Ids{});
  EXPECT_TRUE(button("item_5_1")->visible());
  EXPECT_EQ(hidden(), std::vector<int32_t>{});
}

TEST_F(DragModeTest, TheSleeveTravelsInsideTheJacketsCopyAtItsOwnOffset) {
  auto main_copy = std::dynamic_pointer_cast<runtime::Clip>(unitChild("item_5_1_1_clone"));
  ASSERT_NE(main_copy, nullptr);
  auto sleeve_copy = main_copy->getChildByName("item_5_1_2_clone");
  ASSERT_NE(sleeve_copy, nullptr);
  EXPECT_EQ(main_copy->getChildIndex(sleeve_copy.get()), 0) << "at the back of the main copy";
  auto jacket = element("item_5_1_1"), sleeve = element("item_5_1_2");
  // The sleeve's clone is a child of the jacket's clone, so its position is the difference between
  // the two elements. With a jacket at x 100 and a sleeve at x 130 it would be 30, and the sleeve
  // keeps its place wherever the jacket's clone is dragged.
  EXPECT_DOUBLE_EQ(sleeve_copy->x(), sleeve->x() - jacket->x());
  EXPECT_DOUBLE_EQ(sleeve_copy->y(), sleeve->y() - jacket->y());
  // The shared list is indexed by item id minus one: index 4 is item 5 and index 1 is item 2.
  EXPECT_TRUE(MainController::shared().items[4]->has_drag());
  EXPECT_FALSE(MainController::shared().items[1]->has_drag()) << "item 2 is not dragged";
}

TEST_F(DragModeTest, AMainCopysColourChildrenTakeTheItemsSlotColourOrLoseTheirTint) {
  drag(centreOf(*button("item_1_1")), bodyCentre());
  ASSERT_EQ(wornItems(), Ids{1});
  auto copy = std::dynamic_pointer_cast<runtime::Clip>(unitChild("item_1_1_1_clone"));
  ASSERT_NE(copy, nullptr);
  auto colour = copy->getChildByName("color_2"), clip = copy->getChildByName("clone_2");
  ASSERT_TRUE(colour && clip);

  // Default colours: any tint is removed when the drag starts.
  colour->setColorTransform(runtime::ColorTransform::tint(0x00FF00));
  clip->setColorTransform(runtime::ColorTransform::tint(0x00FF00));
  runtime::Point hair = centreOf(*element("item_1_1_1"));
  // Five pixels are enough to start a drag, yet the release is still over the body. The item stays
  // worn and the same point can be pressed again later.
  drag(hair, {hair.x + 5, hair.y + 5});
  EXPECT_EQ(colour->colorTransform(), runtime::ColorTransform{});
  EXPECT_EQ(clip->colorTransform(), runtime::ColorTransform{});

  // The red colour button recolours slot 2 of the worn hair; the copy follows.
  press(centreOf(*button("type_1_1_2")));
  stage->pointerUp();
  // The colour has to be in slot 2 before the next drag, since the clone's color_2 and clone_2
  // children are tinted from that slot when the drag starts.
  ASSERT_EQ(MainController::shared().items[0]->item_colors()[2], 0xFF0000u);
  drag(hair, {hair.x + 5, hair.y + 5});
  EXPECT_EQ(colour->colorTransform(), runtime::ColorTransform::tint(0xFF0000));
  EXPECT_EQ(clip->colorTransform(), runtime::ColorTransform::tint(0xFF0000));
  EXPECT_EQ(shownElements(1), Names{"item_1_1_1"}) << "a short drag ends back on the body";
}

}  // namespace
