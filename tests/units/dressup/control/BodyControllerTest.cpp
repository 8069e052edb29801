/*
 * Drives a BodyController through sequences of presses on a small doll and checks which items end
 * up worn. A press goes in through handleItem, which shows or hides elements of the doll; the
 * tests then read the result back from the elements themselves and from the item list, palettes
 * and mode flag in the shared MainController. Categories come first in the set-up, as defaults,
 * exclusions and colour choices are described in terms of them. The later tests compare whole
 * looks of the doll to check reset and undo.
 */
#include "units/dressup/control/BodyController.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "runtime/geom/ColorTransform.h"
#include "units/dressup/DressupFixtures.h"
#include "units/dressup/DressupScreen.h"

namespace {

using dressup_tests::BLUE;
using dressup_tests::bodyOf;
using dressup_tests::RED;
using dressup_tests::dollChildren;
using dressup_tests::element;
using dressup_tests::shownElements;
using dressup_tests::wornItems;
using runtime::ColorTransform;
using units::dressup::control::BodyController;
using units::dressup::control::BodyControllerPtr;
using units::dressup::control::MainController;
using Ids = std::vector<uint32_t>;
using Names = std::vector<std::string>;

// One press and the items worn after it.
struct Step {
  // An item press is {item id, type}. A leading 0 makes it a colour press instead: {0, palette
  // number, category id, colour slot}.
  std::vector<int32_t> press;
  // Ids in ascending order, not in the order of pressing: pressing 4 and then 1 gives {1, 4}.
  Ids worn;
};

class BodyControllerTest : public dressup_tests::DressupTest {
 protected:
  // Leaves the controller without categories, so a test can set up its own grouping. The body is
  // kept in the fixture because the helpers below look elements up in it.
  BodyControllerPtr build() {
    body = bodyOf(dollChildren());
    return runtime::make<BodyController>(body);
  }
  // The doll with its three categories: hair 1-3, outfits 4-5, and 7-9.
  BodyControllerPtr categorised() {
    // Categories are numbered from 1 in list order, so {7, 8, 9} is category 3. Item 6 is left out
    // on purpose: the tests use it as the default item that fills in for others.
    auto ctrl = build();
    ctrl->createCategories({{1, 2, 3}, {4, 5}, {7, 8, 9}});
    return ctrl;
  }
  // The presses build on each other, so a step's expected list depends on the steps before it. A
  // mismatch doesn't stop the run; the press number in the message, counted from 1, tells which
  // step went wrong first.
  static void play(BodyController& ctrl, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      ctrl.handleItem(steps[i].press);
      EXPECT_EQ(wornItems(), steps[i].worn) << "after press " << i + 1;
    }
  }
  // Goes round the controller: no category rule runs and no item becomes active. This allows looks
  // that presses can't produce, such as two items of one category at once. The named element must
  // exist.
  void wearDirectly(const std::string& element_name) { body->getChildByName(element_name)->setVisible(true); }
  // The element must exist and be a container, since the cast result is used unchecked. The
  // returned reference relies on the doll still holding that child.
  const runtime::DisplayObject& colourChild(const std::string& element_name, const std::string& child) {
    auto e = std::dynamic_pointer_cast<runtime::DisplayContainer>(body->getChildByName(element_name));
    return *e->getChildByName(child);
  }
  static bool tinted(const runtime::DisplayObject& node, uint32_t rgb) {
    return node.colorTransform() == ColorTransform::tint(rgb);
  }

  game_engine::body::BodyPtr body;
};

// ---- building ----

TEST_F(BodyControllerTest, BuildingGathersTheElementsIntoItemsByIdAndHidesThem) {
  auto ctrl = build();
  // Element names read item_<id>_<type>_<number>, so item_1_1_2 is the second element of item 1 in
  // type 1. The list is indexed by id minus one.
  const auto& items = MainController::shared().items;
  ASSERT_EQ(items.size(), 9u) << "the plain clip item_20_1_1 and sleeve_item_3 are no elements";
  for (uint32_t id = 1; id <= 9; ++id) {
    ASSERT_NE(items[id - 1], nullptr);
    EXPECT_EQ(items[id - 1]->iid(), id);
  }
  EXPECT_EQ(items[0]->firstElement()->name(), "item_1_1_1");
  EXPECT_EQ(items[0]->getElementAt(1)->name(), "item_1_1_2");
  EXPECT_EQ(items[6]->length(), 3);
  EXPECT_TRUE(wornItems().empty()) << "elements the authoring left visible are hidden too";
  auto first = std::dynamic_pointer_cast<runtime::DisplayContainer>(body->getChildByName("item_1_1_1"));
  EXPECT_FALSE(first->mouseChildren()) << "the element itself takes the presses";
  EXPECT_TRUE(body->getChildByName("skin")->visible());
  EXPECT_TRUE(body->getChildByName("item_20_1_1")->visible());
  EXPECT_TRUE(body->getChildByName("sleeve_item_3")->visible());
  EXPECT_EQ(ctrl->character(), body);
}

TEST_F(BodyControllerTest, MissingItemIdsLeaveEmptyPositions) {
  // Given out of order and with a gap. The list is as long as the highest id, 5, not the number of
  // items, 3, so code that walks it has to expect null entries at ids 3 and 4.
  body = bodyOf({element("item_5_1_1"), element("item_1_1_1"), element("item_2_1_1")});
  auto ctrl = runtime::make<BodyController>(body);
  const auto& items = MainController::shared().items;
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0]->iid(), 1u);
  EXPECT_EQ(items[1]->iid(), 2u);
  EXPECT_EQ(items[2], nullptr);
  EXPECT_EQ(items[3], nullptr);
  EXPECT_EQ(items[4]->iid(), 5u);
  // Categories naming a missing id keep an empty entry there.
  ctrl->createCategories({{1, 3, 5}});
  auto category = ctrl->categoryById(1);
  ASSERT_EQ(category->length(), 3);
  // Positions in a category count from 0, while category ids count from 1. Position 1 is the
  // missing item 3.
  EXPECT_EQ(category->getItemAt(1), nullptr);
  EXPECT_EQ(items[4]->cid(), 1u);
  // Item 1 replacing item 5 shows that the category rule copes with the empty entry between them.
  play(*ctrl, {{{5, 1}, {5}}, {{1, 1}, {1}}, {{1, 1}, {}}});
}

// ---- categories, defaults and exclusions ----

TEST_F(BodyControllerTest, AnItemButtonTogglesItsItemAndTakesTheRestOfItsCategoryOff) {
  auto ctrl = categorised();
  // Items 1-3 replace one another and so do 4 and 5, but the two groups don't touch: pressing 1
  // leaves 4 on, and pressing 5 swaps out 4 while 1 stays.
  play(*ctrl, {
                  {{2, 1}, {2}},
                  {{3, 1}, {3}},
                  {{3, 1}, {}},
                  {{4, 1}, {4}},
                  {{1, 1}, {1, 4}},
                  {{5, 1}, {1, 5}},
                  {{5, 1}, {1}},
              });
  EXPECT_EQ(shownElements(1), (Names{"item_1_1_1", "item_1_1_2"}));
  // The last press took item 5 off, yet it is still the active item: activity follows the press,
  // not whether the item is worn.
  EXPECT_EQ(ctrl->activeItem()->iid(), 5u);
  EXPECT_EQ(ctrl->categoryById(2)->cid(), 2u);
}

TEST_F(BodyControllerTest, ADefaultItemIsWornWhileNothingOfItsCategoriesIs) {
  auto ctrl = categorised();
  // The inner list holds item ids, not category ids, as there are only three categories. Item 6
  // goes on at once because neither 4 nor 5 is worn.
  ctrl->setDefaultElements({{6, {{4, 5}}}});
  EXPECT_EQ(wornItems(), (Ids{6}));
  // Item 1 is outside the list, so 6 stays. Item 4 pushes 6 off, swapping to 5 keeps it off, and
  // taking 5 off brings it back.
  play(*ctrl, {
                  {{1, 1}, {1, 6}},
                  {{4, 1}, {1, 4}},
                  {{5, 1}, {1, 5}},
                  {{5, 1}, {1, 6}},
              });
}

TEST_F(BodyControllerTest, ADefaultTupleWithoutCategoriesKeepsItsItemOn) {
  auto ctrl = categorised();
  // With an empty list there is nothing whose wearing could push item 6 off, so it stays through
  // presses in both other categories.
  ctrl->setDefaultElements({{6, {}}});
  EXPECT_EQ(wornItems(), (Ids{6}));
  play(*ctrl, {{{4, 1}, {4, 6}}, {{4, 1}, {6}}, {{2, 1}, {2, 6}}});
}

TEST_F(BodyControllerTest, ExcludingCategoriesEmptyEachOther) {
  auto ctrl = categorised();
  // The ids 1 and 4 are items that stand for their whole categories. That is why items 2 and 5,
  // which aren't named here, still exclude each other, while item 8 of category 3 can join 5.
  ctrl->categoryExclusion({{{1}, {4}}});
  play(*ctrl, {
                  {{4, 1}, {4}},
                  {{2, 1}, {2}},
                  {{5, 1}, {5}},
                  {{8, 1}, {5, 8}},
              });
}

TEST_F(BodyControllerTest, AnExclusionGroupTiesItemsOfDifferentCategories) {
  auto ctrl = categorised();
  ctrl->itemExclusion({2, 5});
  // Only the pair 2 and 5 is tied. Item 1 goes with 5; pressing 2 then removes 1 through the
  // category and 5 through the group; item 4, from the same category as 5, goes with 2.
  play(*ctrl, {
                  {{2, 1}, {2}},
                  {{5, 1}, {5}},
                  {{1, 1}, {1, 5}},
                  {{2, 1}, {2}},
                  {{4, 1}, {2, 4}},
              });
}

TEST_F(BodyControllerTest, InDollCreatorModeAWornItemStaysOn) {
  auto ctrl = categorised();
  ctrl->doll_creator(true);
  // Only the second press on the same item changes meaning. Choosing 3 still replaces 2 within the
  // category.
  play(*ctrl, {{{2, 1}, {2}}, {{2, 1}, {2}}, {{3, 1}, {3}}});
  EXPECT_TRUE(MainController::shared().doll_creator);
}

// ---- types ----

TEST_F(BodyControllerTest, AMultiTypeItemWithADefaultTypeGoesBackToTypeOneInsteadOfComingOff) {
  auto ctrl = categorised();
  // Giving item 7 a default type also puts it on straight away, without a press.
  ctrl->setItemTypeDefault({{7}});
  EXPECT_TRUE(MainController::shared().items[6]->hasDefault());
  EXPECT_EQ(shownElements(7), (Names{"item_7_1_1"})) << "set up in type 1, worn";
  // Steps with types need their own record, as a list of worn ids can't tell type 2 of item 7 from
  // type 1.
  struct TypeStep {
    std::vector<int32_t> press;
    Names shown;
    uint32_t type;
  };
  // Pressing the type already shown falls back to type 1, and pressing type 1 again leaves it
  // there. Item 8 shares category 3, so it does hide item 7, whose type returns to 1 even though
  // nothing of it is shown.
  std::vector<TypeStep> steps = {
      {{7, 2}, {"item_7_2_1"}, 2},
      {{7, 2}, {"item_7_1_1"}, 1},
      {{7, 1}, {"item_7_1_1"}, 1},
      {{7, 3}, {"item_7_3_1"}, 3},
      {{8, 1}, {}, 1},
      {{7, 1}, {"item_7_1_1"}, 1},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ctrl->handleItem(steps[i].press);
    EXPECT_EQ(shownElements(7), steps[i].shown) << "after press " << i + 1;
    EXPECT_EQ(MainController::shared().items[6]->type(), steps[i].type) << "after press " << i + 1;
  }
}

TEST_F(BodyControllerTest, AMultiTypeItemWithoutADefaultTypeComesOffAtItsOwnTypeAgain) {
  auto ctrl = categorised();
  play(*ctrl, {{{7, 2}, {7}}, {{7, 2}, {}}});
  // Coming off also returns the type to 1, so the item doesn't remember that it was last worn in
  // type 2.
  EXPECT_EQ(MainController::shared().items[6]->type(), 1u);
  play(*ctrl, {{{7, 1}, {7}}});
  EXPECT_EQ(shownElements(7), (Names{"item_7_1_1"}));
}

TEST_F(BodyControllerTest, ATypeWithoutElementsHidesASingleTypeItem) {
  auto ctrl = categorised();
  // Item 2 has no type 3 element. The press still stores the type, so the item ends in type 3 with
  // nothing to show instead of staying in type 1.
  play(*ctrl, {{{2, 1}, {2}}, {{2, 3}, {}}});
  EXPECT_EQ(MainController::shared().items[1]->type(), 3u);
}

// ---- colour ----

TEST_F(BodyControllerTest, AColourButtonTintsTheFirstWornItemOfItsCategoryFromThePalette) {
  auto ctrl = categorised();
  // Palettes are keyed by the category id as text.
  MainController::shared().cat_colors["3"] = {RED, BLUE, RED, BLUE};
  // Palette numbers count from 1, so 2 picks BLUE, the second entry; 3 is the category and the
  // last 1 is the slot.
  ctrl->handleItem({0, 2, 3, 1});
  EXPECT_FALSE(tinted(colourChild("item_8_1_1", "color_1"), BLUE)) << "nothing of category 3 is worn";

  // Items 8 and 9 share a category, so presses could never leave both on. Wearing them directly is
  // what lets the test tell the first worn item from the rest.
  wearDirectly("item_8_1_1");
  wearDirectly("item_9_1_1");
  ctrl->handleItem({0, 2, 3, 1});
  EXPECT_TRUE(tinted(colourChild("item_8_1_1", "color_1"), BLUE));
  EXPECT_FALSE(tinted(colourChild("item_8_1_1", "color_2_3"), BLUE)) << "another slot";
  EXPECT_FALSE(tinted(colourChild("item_9_1_1", "color_1"), BLUE)) << "only the first worn item";
  auto item8 = MainController::shared().items[7];
  EXPECT_EQ(item8->item_colors()[1], BLUE);

  // Palette number 1 is RED and slot 3 is the child color_2_3: the last number in a child's name
  // is its slot, which is also the index into item_colors.
  ctrl->handleItem({0, 1, 3, 3});
  EXPECT_TRUE(tinted(colourChild("item_8_1_1", "color_2_3"), RED));
  EXPECT_EQ(item8->item_colors()[3], RED);
  EXPECT_EQ(item8->current_color(), RED);
  EXPECT_EQ(wornItems(), (Ids{8, 9})) << "colour choices put nothing on or off";

  ctrl->handleItem({0, 2, 0, 1});  // no category
  EXPECT_TRUE(tinted(colourChild("item_8_1_1", "color_2_3"), RED));
}

TEST_F(BodyControllerTest, AColourButtonSwitchesAMultiTypeItemToItsType) {
  auto ctrl = categorised();
  MainController::shared().cat_colors["3"] = {RED, BLUE, RED};
  ctrl->handleItem({7, 1});
  // For a multi-type item the palette number doubles as the type: 3 picks the third colour and
  // moves item 7 from type 1 to type 3.
  ctrl->handleItem({0, 3, 3, 1});
  EXPECT_EQ(shownElements(7), (Names{"item_7_3_1"}));
  EXPECT_EQ(MainController::shared().items[6]->type(), 3u);
}

// ---- reset ----

TEST_F(BodyControllerTest, ResetTakesOffEveryCategorisedItemAndBringsTheDefaultBack) {
  auto ctrl = categorised();
  ctrl->setDefaultElements({{6, {{4, 5}}}});
  ctrl->setItemTypeDefault({{7}});
  ctrl->doll_creator(true);
  // Item 7 is already on through its default type, so it appears beside 2 and the default 6.
  // Pressing 5 then pushes 6 off.
  play(*ctrl, {{{2, 1}, {2, 6, 7}}, {{5, 1}, {2, 5, 7}}});
  wearDirectly("item_9_1_1");
  MainController::shared().cat_colors["3"] = {RED};
  ctrl->handleItem({0, 1, 3, 1});  // 7 is first in category 3: back in type 1, untinted
  ctrl->resetCharacter();
  EXPECT_FALSE(MainController::shared().doll_creator) << "a reset leaves doll-creator mode";
  EXPECT_EQ(wornItems(), (Ids{6, 7})) << "the multi-type item with a default type stays, in type 1";
  EXPECT_EQ(shownElements(7), (Names{"item_7_1_1"}));
  // The second press on 2 takes it off again, which would not happen if doll-creator mode were
  // still on.
  play(*ctrl, {{{2, 1}, {2, 6, 7}}, {{2, 1}, {6, 7}}});
}

TEST_F(BodyControllerTest, ResetAfterDirectDressingTakesEveryShownCategorisedItemOff) {
  auto ctrl = build();
  // The last category stops at 8 here, so that item 9 is shown but belongs nowhere.
  ctrl->createCategories({{1, 2, 3}, {4, 5}, {7, 8}});
  ctrl->setDefaultElements({{6, {{4, 5}}}});
  for (const char* name : {"item_1_1_1", "item_1_1_2", "item_4_1_1", "item_8_1_1", "item_9_1_1"}) wearDirectly(name);
  // Item 6 is still on beside item 4 because direct dressing doesn't run the default rule. With no
  // press made, reset can't rely on an active item and has to go by what is shown.
  EXPECT_EQ(wornItems(), (Ids{1, 4, 6, 8, 9}));
  ctrl->resetCharacter();
  EXPECT_EQ(wornItems(), (Ids{6, 9})) << "item 9 belongs to no category";
}

// ---- configuration ----

TEST_F(BodyControllerTest, CreatingCategoriesAgainReplacesThem) {
  auto ctrl = categorised();
  ctrl->createCategories({{1, 4}, {2, 3}});
  EXPECT_EQ(ctrl->categoryById(3), nullptr);
  // The old grouping is gone: 1 and 4, once in different categories, now replace each other, and 2
  // goes with 4.
  play(*ctrl, {{{1, 1}, {1}}, {{4, 1}, {4}}, {{2, 1}, {2, 4}}});
  EXPECT_EQ(MainController::shared().items[3]->cid(), 1u);
}

TEST_F(BodyControllerTest, StopDragSwitchesTheHandCursorOffOnEveryElement) {
  auto ctrl = build();
  // Switched on first, so that the check below proves stopDrag turned it off.
  for (const auto& item : MainController::shared().items) item->useHandCursor(true);
  ctrl->stopDrag();
  for (const auto& item : MainController::shared().items) {
    for (const auto& e : item->elementArray()) EXPECT_FALSE(e->useHandCursor()) << e->name();
  }
}

}  // namespace

// ---- undo ----

namespace undo_tests {

// Every element's visibility, frame and colour: what "exactly what was shown" means.
struct Shown {
  std::vector<std::tuple<std::string, bool, int, ColorTransform>> elements;
  // Compares the elements in child order as well, so two looks are equal only if the clips are
  // also stacked alike.
  bool operator==(const Shown&) const = default;
};

Shown shownOn(const runtime::DisplayContainer& body) {
  Shown s;
  for (const auto& child : body.children()) {
    auto clip = std::dynamic_pointer_cast<runtime::Clip>(child);
    if (clip) s.elements.emplace_back(clip->name(), clip->visible(), clip->currentFrame(), clip->colorTransform());
  }
  return s;
}

}  // namespace undo_tests

TEST_F(BodyControllerTest, UndoStepsBackThroughPressesResetAndColoursMostRecentFirst) {
  auto ctrl = categorised();
  ctrl->setDefaultElements({{6, {{4, 5}}}});
  // Switched on after the defaults are set, so putting on item 6 is part of the starting look and
  // not a step that can be undone.
  ctrl->keepHistory();
  MainController::shared().cat_colors["3"] = {RED, BLUE, RED};
  // Entry 0 is the starting look and entry i the look after change i, so undoing change i must
  // give entry i - 1.
  std::vector<undo_tests::Shown> seen = {undo_tests::shownOn(*body)};
  auto change = [&](const std::function<void()>& what) {
    what();
    seen.push_back(undo_tests::shownOn(*body));
  };
  change([&] { ctrl->handleItem({2, 1}); });
  change([&] { ctrl->handleItem({4, 1}); });
  change([&] { ctrl->handleItem({7, 1}); });
  change([&] { ctrl->handleItem({0, 3, 3, 1}); });  // a colour button: type 3 and a tint
  change([&] { ctrl->handleItem({3, 1}); });
  change([&] { ctrl->resetCharacter(); });
  ASSERT_EQ(ctrl->undoSteps(), 6u);
  for (std::size_t i = seen.size() - 1; i > 0; --i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(ctrl->undo());
    EXPECT_EQ(undo_tests::shownOn(*body), seen[i - 1]);
  }
  EXPECT_FALSE(ctrl->canUndo());
  EXPECT_FALSE(ctrl->undo()) << "nothing left to undo";
  EXPECT_EQ(wornItems(), (Ids{6}));
  // The rules go on from the look put back: category 1 knows nothing is active in it.
  play(*ctrl, {{{3, 1}, {3, 6}}, {{4, 1}, {3, 4}}});
}

TEST_F(BodyControllerTest, UndoKeepsTheLastTwentyChangesAndSkipsChangesThatShowNothingNew) {
  auto ctrl = categorised();
  ctrl->keepHistory();
  ctrl->resetCharacter();  // nothing worn: no step
  EXPECT_FALSE(ctrl->canUndo());
  // Even turns press 5 and odd turns press 4, so the two keep replacing each other and each of the
  // 25 presses changes the look. With 20 steps kept, the first five are dropped.
  for (int i = 0; i < 25; ++i) ctrl->handleItem({i % 2 ? 4 : 5, 1});
  EXPECT_EQ(ctrl->undoSteps(), 20u);
  int undone = 0;
  while (ctrl->undo()) ++undone;
  EXPECT_EQ(undone, 20);
  EXPECT_EQ(wornItems(), (Ids{5})) << "the look after the fifth press (item 5), the oldest one kept";
}

TEST_F(BodyControllerTest, ChangesRunAsOneAreOneStepAndWithoutAHistoryNothingIsKept) {
  auto ctrl = categorised();
  ctrl->handleItem({2, 1});
  EXPECT_FALSE(ctrl->undo()) << "no history unless it is switched on";
  ctrl->keepHistory();
  // The direct dressing counts too: the step covers the whole look from before the function ran,
  // so one undo hides items 1 and 8 and brings back item 2.
  ctrl->asOneChange([&] {
    ctrl->resetCharacter();
    ctrl->handleItem({1, 1});
    wearDirectly("item_8_1_1");
  });
  EXPECT_EQ(ctrl->undoSteps(), 1u);
  ASSERT_TRUE(ctrl->undo());
  EXPECT_EQ(wornItems(), (Ids{2}));
}
