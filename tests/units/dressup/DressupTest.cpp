/*
 * Tests the dress-up unit as a whole, from clicks on the stage to worn items, the button journal
 * and the events the game receives. Each test calls open() first, because the game and the unit do
 * not exist before it. What is worn is read from the shared MainController, which the base fixture
 * resets between tests.
 */
#include "units/dressup/Dressup.h"

#include <gtest/gtest.h>

#include "game_engine/events/GameEvent.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "units/dressup/DressupFixtures.h"
#include "units/dressup/DressupScreen.h"

namespace {

using dressup_tests::BUTTON_Y;
using dressup_tests::buttonX;
using dressup_tests::clickAt;
using dressup_tests::MOVIE_BUTTON_Y;
using dressup_tests::movieButtonX;
using dressup_tests::ProbeDressup;
using dressup_tests::wornItems;
using game_engine::events::GameEvent;
using game_engine::events::GameEventUnitDoneParameter;
using units::dressup::control::MainController;
using Ids = std::vector<uint32_t>;

class DressupUnitTest : public dressup_tests::DressupTest {
 protected:
  void open() {
    g = game_engine::testing::placeScreen(dressup_tests::dressupScreen());
    unit = g.screen<ProbeDressup>();
    // One frame runs on the placed screen before the cover is reported gone, and only then do the
    // tests click.
    g.stage->tick();
    g.game->coverGone();
  }
  void clickButton(const std::string& name) { clickAt(*g.stage, movieButtonX(name), MOVIE_BUTTON_Y); }
  // Aims 10 units inside the 40 x 40 box: index 1 gives the point (60, 10).
  void clickItemButton(int index) { clickAt(*g.stage, buttonX(index) + 10, BUTTON_Y - 10); }

  game_engine::testing::GameWithScreen g;
  std::shared_ptr<ProbeDressup> unit;
};

TEST_F(DressupUnitTest, SetUpBuildsBothControllersOnTheAuthoredChildren) {
  open();
  EXPECT_EQ(unit->zone().toString(), "dressup");
  ASSERT_NE(unit->bodyController(), nullptr);
  ASSERT_NE(unit->buttonsController(), nullptr);
  EXPECT_EQ(unit->character(), unit->getChildByName("char"));
  EXPECT_EQ(unit->bodyController()->character(), unit->character());
  EXPECT_EQ(unit->buttonsController()->holder(), unit->getChildByName("item_buttons"));
  // Nothing has been clicked yet: item 6 is worn by default because neither 4 nor 5 is.
  EXPECT_EQ(wornItems(), (Ids{6})) << "configured by the game's unit";
}

TEST_F(DressupUnitTest, ZonesAreMadeInvisibleAndInert) {
  open();
  for (const char* name : {"hair_zone", "body_zone"}) {
    auto zone = std::dynamic_pointer_cast<runtime::Clip>(unit->getChildByName(name));
    ASSERT_NE(zone, nullptr) << name;
    EXPECT_EQ(zone->alpha(), 0) << name;
    EXPECT_FALSE(zone->enabled()) << name;
    EXPECT_FALSE(zone->mouseEnabled()) << name;
    EXPECT_FALSE(zone->mouseChildren()) << name;
  }
  // The doll is the counter-check: only the zones may be hidden.
  EXPECT_EQ(unit->getChildByName("char")->alpha(), 1);
}

TEST_F(DressupUnitTest, APressReachesTheBodyControllerBeforeTheAfterPressHook) {
  open();
  clickItemButton(1);
  // A second click on the same button takes the item off again. Both entries already show the
  // changed body, 2 and 6 and then only 6, so the body controller acted first.
  clickItemButton(1);
  EXPECT_EQ(unit->probe()->journal, (std::vector<std::string>{"item_2_1 pressed, worn: 2 6", "item_2_1 pressed, worn: 6"}));
}

TEST_F(DressupUnitTest, OnlyButtonsWithTheResetNamePartResetTheCharacter) {
  open();
  clickItemButton(0);
  clickButton("cat_2");
  // Gives the holder time to change to page 2, where index 1 is item_5_1. Wearing 5 then removes
  // the default item 6.
  for (int i = 0; i < 10; ++i) g.stage->tick();
  clickItemButton(1);
  EXPECT_EQ(wornItems(), (Ids{1, 5}));
  // The hidden button is staged by hand, in the list and on the display object, so that the reset
  // has to undo both.
  MainController::shared().hidden_btns = {4};
  unit->buttonsController()->holder()->getChildByName("item_4_1")->setVisible(false);

  // This name also begins with "reset", but the word is not a part of its own as it is in
  // "reset_but", so nothing changes.
  clickButton("resetx");
  EXPECT_EQ(wornItems(), (Ids{1, 5}));
  clickButton("reset_but");
  EXPECT_EQ(wornItems(), (Ids{6}));
  EXPECT_TRUE(MainController::shared().hidden_btns.empty());
  EXPECT_TRUE(unit->buttonsController()->holder()->getChildByName("item_4_1")->visible());
  clickButton("reset_but");  // not one-time
  EXPECT_EQ(wornItems(), (Ids{6}));
  // Page 2 is still showing, so this puts on item 4 and drives out the default; the last reset has
  // to bring 6 back.
  clickItemButton(0);
  clickButton("reset_but");
  EXPECT_EQ(wornItems(), (Ids{6}));
}

TEST_F(DressupUnitTest, NextHandsOnNoBodyUnlessAGameOverridesIt) {
  open();
  clickItemButton(0);
  clickAt(*g.stage, movieButtonX("next_button"), MOVIE_BUTTON_Y);
  auto done = g.game->of(GameEvent::UNIT_DONE);
  ASSERT_EQ(done.size(), 1u);
  auto record = done[0]->paramsAs<GameEventUnitDoneParameter>();
  EXPECT_EQ(record->type, GameEventUnitDoneParameter::TYPE_NEXT);
  // The body is null even though item 1 was put on before.
  EXPECT_EQ(record->body, nullptr);
}

}  // namespace
