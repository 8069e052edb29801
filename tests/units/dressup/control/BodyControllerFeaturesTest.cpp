/*
 * Tests the body controller's optional features: exclusions, undo, layer stacks, dependences,
 * masks and saved state. Each test opens the game symbol configured for its feature, then chooses
 * items either directly through handleItem or by clicks and drags on the stage. In handleItem the
 * first two numbers are the item id and its type, and choosing what is already worn normally takes
 * it off. Results are read from the visible elements, the child order of the character and the
 * records the controllers keep. Some of that state is shared and outlives a unit, which the saved
 * state test relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "game_engine/global/Globals.h"
#include "units/dressup/FeatureLibrary.h"
#include "units/dressup/control/DependenceMap.h"

namespace {

using dressup_tests::shownElements;
using dressup_tests::wornItems;
using units::dressup::control::DependenceMap;
using units::dressup::control::MainController;
using Ids = std::vector<uint32_t>;
using Names = std::vector<std::string>;

class BodyFeaturesTest : public dressup_tests::FeatureLibraryTest {
 protected:
  // Names in drawing order, back to front, so index 0 is the rearmost child and a higher index
  // lies further up.
  Names bodyOrder() const {
    Names names;
    for (const auto& child : unit->character()->children()) names.push_back(child->name());
    return names;
  }
  void clickAt(runtime::Point p) {
    press(p);
    stage->pointerUp();
  }
  // The ticks after the click give the holder time to change page before its buttons are read or
  // pressed.
  void turnTo(const std::string& category) {
    clickAt(centreOf(*unitChild(category)));
    ticks(12);
  }
  // Item 4's only element stands for the whole mask: it is the first in the mask's list, so it
  // gets the authored clip.
  runtime::DisplayObjectPtr maskClip() const { return maskOf("item_4_1_1"); }
  runtime::DisplayObjectPtr maskOf(const std::string& element_name) const { return element(element_name)->mask(); }
};

// ---- exclusions and type defaults, configured by parameters ----

TEST_F(BodyFeaturesTest, ExclusionsAndTypeDefaultsComeFromTheUnitsParameters) {
  open("ExclusionGame_");
  bodyCtrl().handleItem({5, 1});
  bodyCtrl().handleItem({1, 1});
  EXPECT_EQ(wornItems(), (Ids{1})) << "the hair's category takes the jacket's off";
  bodyCtrl().handleItem({5, 1});
  EXPECT_EQ(wornItems(), (Ids{5})) << "and the other way round";

  // Items 3 and 6 exclude each other as items, not through their categories. Item 5 is in category
  // 4, which is paired only with category 1, so it stays through both choices.
  bodyCtrl().handleItem({3, 1});
  bodyCtrl().handleItem({6, 1});
  EXPECT_EQ(wornItems(), (Ids{5, 6})) << "the necklace takes the bracelet off, not the jacket";

  // Type 1 is worn at this point, so asking for type 2 swaps the type. The same request again
  // would normally take the item off, but the type default sends it back to type 1 with both of
  // its elements.
  bodyCtrl().handleItem({5, 2});
  ASSERT_EQ(shownElements(5), Names{"item_5_2_1"});
  bodyCtrl().handleItem({5, 2});
  EXPECT_EQ(shownElements(5), (Names{"item_5_1_1", "item_5_1_2"})) << "back to type 1 instead of coming off";
}

TEST_F(BodyFeaturesTest, WithoutExclusionParametersItemsOfOtherCategoriesStayOn) {
  open("PlainGame_");
  bodyCtrl().handleItem({3, 1});
  bodyCtrl().handleItem({6, 1});
  Ids worn = wornItems();
  EXPECT_NE(std::find(worn.begin(), worn.end(), 3u), worn.end()) << "the bracelet stays on";
}

// ---- undo ----

TEST_F(BodyFeaturesTest, TheUndoParameterKeepsAHistoryThatTheUnitStepsBackThrough) {
  open("PlainGame_");
  bodyCtrl().handleItem({2, 1});
  EXPECT_FALSE(bodyCtrl().canUndo()) << "off unless the library asks for it";

  open("UndoGame_");
  bodyCtrl().handleItem({2, 1});
  bodyCtrl().handleItem({0, 0, 0, 0});  // a colour button of no category changes nothing shown
  bodyCtrl().handleItem({5, 2});        // the coat
  // Three calls but two steps: a choice that changes nothing must not be recorded, or one undo
  // would seem to do nothing.
  EXPECT_EQ(bodyCtrl().undoSteps(), 2u);
  unit->handleUndo();
  EXPECT_EQ(wornItems(), (Ids{2}));
  EXPECT_EQ(shownElements(5), Names{});
  unit->handleUndo();
  EXPECT_EQ(wornItems(), Ids{});
  // With the history empty, undo has to leave the body as it is.
  unit->handleUndo();  // nothing left
  EXPECT_EQ(wornItems(), Ids{});
}

// ---- layer stacks ----

TEST_F(BodyFeaturesTest, StackItemsAreDrawnInTheOrderChosenInsideTheirBand) {
  // The character has eleven children, at indices 0 to 10. The stack's two elements sit at 3 and
  // 4, so the other indices are barriers, and 11 marks the end of the list.
  open("StackGame_");
  // The mask clip stays on the body here (no masks are set up), so it is a barrier too.
  EXPECT_EQ(bodyCtrl().stacks().barriers(), (std::vector<int32_t>{0, 1, 2, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_TRUE(std::dynamic_pointer_cast<game_engine::items::Item>(element("item_3_1_1"))->getFuncByType("glow"));

  bodyCtrl().handleItem({3, 1});
  bodyCtrl().handleItem({4, 1});
  EXPECT_EQ(wornItems(), (Ids{3, 4})) << "stack items are worn together, whatever their category";
  EXPECT_EQ(bodyOrder()[3], "item_3_1_1");
  EXPECT_EQ(bodyOrder()[4], "item_4_1_1") << "chosen last: on top of its band";
  EXPECT_EQ(bodyCtrl().stacks().activeStackItem()->iid(), 4u);

  // A press on the bracelet lying below brings it up.
  auto bracelet_a = element("item_3_1_1");
  runtime::Rectangle r = bracelet_a->getBounds(stage.get());
  // The press is near the left edge and not at the centre, to reach the part of this bracelet that
  // the one on top leaves free.
  clickAt({r.x + 4, r.y + r.height / 2});
  EXPECT_EQ(bodyOrder()[4], "item_3_1_1");
  EXPECT_EQ(bodyCtrl().stacks().activeStackItem()->iid(), 3u);
  EXPECT_EQ(bodyOrder()[5], "item_5_1_1") << "the layers above the band stay";
  EXPECT_EQ(wornItems(), (Ids{3, 4}));
}

// ---- dependences ----

TEST_F(BodyFeaturesTest, TheDependenceMapIsRegisteredAndALaterConditionReplacesAParentsChildren) {
  open("DependenceGame_");
  auto registered = game_engine::global::Globals::getObject("btn_states").as<DependenceMap>();
  ASSERT_NE(registered, nullptr);
  // The map is keyed by the parent's id as text and holds the ids that depend on it, so item 6
  // needing item 5 is stored under "5".
  EXPECT_EQ(registered->children, (std::map<std::string, std::vector<uint32_t>>{{"5", {6}}}));
  EXPECT_EQ(MainController::shared().dependences, registered);

  // The first group names the parent and the following groups are joined into one list of
  // children, here 7, 8 and 9. The condition takes effect in the registered map once
  // processDependenceExistance has run.
  bodyCtrl().addDependenceCondition({{3}, {7, 8}, {9}});
  bodyCtrl().processDependenceExistance();
  registered = game_engine::global::Globals::getObject("btn_states").as<DependenceMap>();
  EXPECT_EQ(registered->childrenOf(3), (std::vector<uint32_t>{7, 8, 9}));
  EXPECT_EQ(registered->childrenOf(5), (std::vector<uint32_t>{6}));
  // A new condition for parent 3 replaces its list and does not add to it: the result is 5 alone,
  // not 7, 8, 9, 5.
  bodyCtrl().addDependenceCondition({{3}, {5}});
  bodyCtrl().processDependenceExistance();
  EXPECT_EQ(game_engine::global::Globals::getObject("btn_states").as<DependenceMap>()->childrenOf(3),
            (std::vector<uint32_t>{5}));
}

TEST_F(BodyFeaturesTest, ADependentItemCanBeChosenOnlyWhileItsParentIsOnTheBodyAndComesOffWithIt) {
  open("DependenceGame_");
  runtime::Point body_centre = centreOf(*unit->character()->getChildByName("skin"));
  // The necklace's button is on page 2 and the jacket's on page 1, so the page is turned before
  // each is read or used.
  turnTo("cat_2");
  EXPECT_FALSE(button("item_6_1")->enabled()) << "the necklace waits for the jacket";
  EXPECT_FALSE(button("item_6_1")->mouseEnabled());
  turnTo("cat_1");

  drag(centreOf(*button("item_5_1")), body_centre);
  ASSERT_EQ(wornItems(), Ids{5});
  turnTo("cat_2");
  EXPECT_TRUE(button("item_6_1")->enabled());
  clickAt(centreOf(*button("item_6_1")));
  EXPECT_EQ(wornItems(), (Ids{5, 6}));

  // Dragging the jacket off the body takes the necklace with it.
  drag(centreOf(*element("item_5_1_1")), {100, 50});
  // Only the jacket was dragged, to a point away from the character. The necklace comes off
  // because its parent did, and its button is locked again.
  EXPECT_EQ(wornItems(), Ids{});
  EXPECT_FALSE(button("item_6_1")->enabled());
}

// ---- masks ----

TEST_F(BodyFeaturesTest, TheMaskCutsItsItemsExactlyWhileItsConditionsClipIsVisible) {
  open("MaskGame_");
  const auto* record = bodyCtrl().maskManager()->record("mask_4_5");
  ASSERT_NE(record, nullptr);
  Names cut;
  for (const auto& pair : record->msk_arr) cut.push_back(pair.item->name());
  // Items 4 and 5 in that order, each in element order (the two elements with element id 1
  // in either order).
  ASSERT_EQ(cut.size(), 4u);
  EXPECT_EQ(cut.front(), "item_4_1_1");
  EXPECT_EQ(cut.back(), "item_5_1_2");
  // Only the two middle names may come in either order. The ends were checked before the sort,
  // which leaves them in place.
  std::sort(cut.begin() + 1, cut.end() - 1);
  EXPECT_EQ(cut, (Names{"item_4_1_1", "item_5_1_1", "item_5_2_1", "item_5_1_2"}));
  EXPECT_EQ(unit->character()->getChildByName("mask_4_5"), nullptr) << "the authored mask left the body";
  EXPECT_EQ(maskClip(), nullptr);

  bodyCtrl().handleItem({2, 1});
  ASSERT_EQ(shownElements(2), Names{"item_2_1_1"});
  EXPECT_TRUE(bodyCtrl().maskManager()->getMskStatus(record->msk_arr[0].msk));
  // Items 4 and 5 are not worn here, yet their elements already carry masks: the condition alone
  // decides. Each element has its own pair, and its mask has to be a child of the character while
  // it is on.
  for (const auto& pair : record->msk_arr) {
    EXPECT_EQ(pair.item->mask(), pair.msk) << pair.item->name();
    EXPECT_EQ(pair.msk->parent(), unit->character().get());
  }
  EXPECT_EQ(maskClip()->name(), "mask_4_5") << "the first clip uses the authored mask";

  // Type 2 of the skirt hides item_2_1_1: the mask goes off.
  bodyCtrl().handleItem({2, 2});
  EXPECT_EQ(maskClip(), nullptr);
  bodyCtrl().handleItem({2, 1});
  EXPECT_NE(maskClip(), nullptr);
  // Type 1 is already worn, so this takes the skirt off, and the condition's clip is hidden again.
  bodyCtrl().handleItem({2, 1});
  EXPECT_EQ(wornItems(), Ids{});
  EXPECT_EQ(maskClip(), nullptr);
  EXPECT_FALSE(bodyCtrl().maskManager()->getMskStatus(record->msk_arr[0].msk));
}

TEST_F(BodyFeaturesTest, AConditionOnAMaskThatWasNeverSetUpRaisesTheNotRegisteredError) {
  open("PlainGame_");
  auto stray = unit->character()->getChildByName("mask_4_5");
  // This call stands outside the try because adding the condition must succeed; the error is due
  // only when an item choice makes the condition be evaluated.
  bodyCtrl().addMaskItemCond("item_2_1_1", stray);
  try {
    bodyCtrl().handleItem({2, 1});
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "[MaskManager] [object FeatureMask_] is not registered");
  }
}

// ---- saved state ----

TEST_F(BodyFeaturesTest, ASavedStateIsPutBackOnTheNextCharacterUntilItIsCleared) {
  open("PlainGame_");
  bodyCtrl().handleItem({5, 2});
  bodyCtrl().handleItem({1, 1});
  press(centreOf(*button("type_1_1_2")));
  stage->pointerUp();
  ASSERT_EQ(shownElements(5), Names{"item_5_2_1"});
  bodyCtrl().saveBodyState();

  // The records live in the shared controller, not in the unit, so they survive the next open.
  // Keys are the item id followed by "_saved_item".
  const auto& saved = MainController::shared().saved_items;
  ASSERT_EQ(saved.count("5_saved_item"), 1u);
  const auto& record = saved.at("5_saved_item");
  EXPECT_TRUE(record.worn);
  EXPECT_EQ(record.type, 2u);
  EXPECT_EQ(record.item, MainController::shared().items[4]) << "the item's own slot list is kept";
  // No colour was chosen for the jacket, so its record holds 0.
  EXPECT_EQ(record.color_id, 0);
  // Items that are off get a record too, marked as not worn.
  EXPECT_FALSE(saved.at("3_saved_item").worn);

  open("PlainGame_");
  EXPECT_EQ(wornItems(), (Ids{1, 5})) << "without any press";
  EXPECT_EQ(shownElements(5), Names{"item_5_2_1"});
  EXPECT_FALSE(element("item_5_2_1")->useHandCursor());
  auto band = std::dynamic_pointer_cast<runtime::Clip>(element("item_1_1_1"))->getChildByName("color_2");
  // The red comes from the colour button pressed before saving; this band belongs to a new
  // character, so the tint must have been put back from the record.
  EXPECT_EQ(band->colorTransform(), runtime::ColorTransform::tint(0xFF0000)) << "the hair's saved colour";

  bodyCtrl().clearBodyState();
  EXPECT_TRUE(MainController::shared().saved_items.empty());
  // A third character shows that clearing works for the next unit.
  open("PlainGame_");
  EXPECT_EQ(wornItems(), Ids{});
  for (const auto& child : unit->character()->children()) {
    // Matches names that start with "item", leaving out the skin and the mask clip, which are not
    // clothes.
    if (child->name().rfind("item", 0) == 0) {
      EXPECT_FALSE(child->visible()) << child->name();
    }
  }
}

}  // namespace
