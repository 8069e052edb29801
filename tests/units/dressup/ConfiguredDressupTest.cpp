/*
 * Tests what a configured dress-up unit does with its optional random button, undo history and
 * hand-on of the body, by pressing real positions on a stage. A test opens a game symbol, which
 * builds a new stage, game and unit, then dresses the body through its controller or by clicks.
 * The results are read from the shared item list, the undo count or the events the game recorded.
 * So open must come first, and a second open drops the earlier unit.
 */
#include "units/dressup/ConfiguredDressup.h"

#include <gtest/gtest.h>

#include <set>

#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "units/dressup/FeatureLibrary.h"

namespace {

using dressup_tests::wornItems;
using game_engine::events::GameEvent;
using game_engine::events::GameEventUnitDoneParameter;
using Ids = std::vector<uint32_t>;

class ConfiguredDressupTest : public dressup_tests::FeatureLibraryTest {
 protected:
  // The named child must exist in the unit, since its bounds on the stage give the point to press.
  void clickChild(const std::string& name) {
    press(centreOf(*unitChild(name)));
    stage->pointerUp();
  }
};

TEST_F(ConfiguredDressupTest, TheRandomButtonDressesOneItemOfEveryCategoryLeavingOutTheSkippedOnes) {
  open("RandomGame_");
  bodyCtrl().handleItem({6, 1});
  clickChild("random_but");
  // Categories [1] [2] [3, 4] [5] [6] without items 3 and 6: one choice each, and nothing of
  // the last; what was worn before comes off.
  EXPECT_EQ(wornItems(), (Ids{1, 2, 4, 5}));
  // Item 5 has two types, and type 1 is drawn by two elements, so both must show and the coat of
  // type 2 must not.
  EXPECT_EQ(dressup_tests::shownElements(5), (std::vector<std::string>{"item_5_1_1", "item_5_1_2"})) << "type 1";
}

TEST_F(ConfiguredDressupTest, RandomDressingIsOneUndoStep) {
  open("RandomGame_");
  bodyCtrl().handleItem({3, 1});
  const std::size_t before = bodyCtrl().undoSteps();
  clickChild("random_but");
  EXPECT_EQ(bodyCtrl().undoSteps(), before + 1);
  unit->handleUndo();
  EXPECT_EQ(wornItems(), (Ids{3})) << "reset and every choice come back in one step";
}

TEST_F(ConfiguredDressupTest, RandomDressingPicksAmongTheCategorysItems) {
  open("RandomGame_");
  std::set<uint32_t> bracelets;
  // One press could land on item 4 by luck even if item 3 were still allowed, hence the many
  // rounds.
  for (int i = 0; i < 40; ++i) {
    clickChild("random_but");
    for (uint32_t id : wornItems()) {
      if (id == 3 || id == 4) bracelets.insert(id);
    }
  }
  EXPECT_EQ(bracelets, (std::set<uint32_t>{4})) << "item 3 is skipped";
}

TEST_F(ConfiguredDressupTest, UndoBringsBackTheColourOfAPieceThatARandomDressingTookOff) {
  open("RandomGame_");
  bodyCtrl().handleItem({1, 1});
  press(centreOf(*button("type_1_1_2")));
  stage->pointerUp();
  // The same child object is held across the random dressing and the undo, so the last check sees
  // whether its own tint was restored.
  auto band = std::dynamic_pointer_cast<runtime::DisplayContainer>(element("item_1_1_1"))->getChildByName("color_2");
  const runtime::ColorTransform coloured = band->colorTransform();
  ASSERT_NE(coloured, runtime::ColorTransform{}) << "the colour button tinted the band";
  clickChild("random_but");
  unit->handleUndo();
  EXPECT_EQ(wornItems(), (Ids{1}));
  EXPECT_EQ(band->colorTransform(), coloured) << "the tint of the colour child comes back with the piece";
}

TEST_F(ConfiguredDressupTest, WithoutARandomButtonNothingDressesAtRandom) {
  open("UndoGame_");
  clickChild("random_but");
  EXPECT_EQ(wornItems(), Ids{});
}

TEST_F(ConfiguredDressupTest, HandOnGivesTheDressedBodyToNextOnlyWhenAsked) {
  open("RandomGame_");
  bodyCtrl().handleItem({2, 1});
  unit->clickNext();
  auto done = game->of(GameEvent::UNIT_DONE);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0]->paramsAs<GameEventUnitDoneParameter>()->body, unit->character());

  // The second open replaces the game as well, so the events are read again and the count starts
  // from nothing.
  open("UndoGame_");
  unit->clickNext();
  done = game->of(GameEvent::UNIT_DONE);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0]->paramsAs<GameEventUnitDoneParameter>()->body, nullptr) << "hand_on is off by default";
}

}  // namespace
