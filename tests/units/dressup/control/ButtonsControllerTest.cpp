/*
 * Checks the path from a pointer press to the doll. A button's name is turned into press numbers,
 * and an armed button sends them when the pointer goes down. Category buttons turn the holder to
 * another page after a delay, and the turn refreshes the shared button list and the palettes.
 * Tests call open to place and create the screen, then click at stage positions and run ticks to
 * let page turns finish.
 */
#include "units/dressup/control/ButtonsController.h"

#include <gtest/gtest.h>

#include "game_engine/global/Globals.h"
#include "runtime/core/Array.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/native/render/CairoRenderer.h"
#include "units/dressup/DressupFixtures.h"
#include "units/dressup/DressupScreen.h"

namespace {

using dressup_tests::BLUE;
using dressup_tests::BUTTON_Y;
using dressup_tests::buttonX;
using dressup_tests::clickAt;
using dressup_tests::MOVIE_BUTTON_Y;
using dressup_tests::movieButtonX;
using dressup_tests::pressAt;
using dressup_tests::ProbeDressup;
using dressup_tests::RED;
using dressup_tests::ticks;
using dressup_tests::wornItems;
using units::dressup::control::ButtonsController;
using units::dressup::control::MainController;
using units::dressup::util::DressupButton;
using Ids = std::vector<uint32_t>;
using Numbers = std::vector<int32_t>;

TEST(ButtonNumbersTest, AButtonNameBecomesTheNumbersOfItsPress) {
  struct Case {
    std::string name;
    Numbers numbers;
  };
  // Names starting with "item" give their numbers with zeros dropped, so item_5_0_2 becomes {5,
  // 2}. Names starting with "type" get a leading 0 that marks a colour press, a missing category
  // becomes 0 and a missing slot becomes 1: type_2 gives {0, 2, 0, 1}. The word has to come first,
  // which is why my_type_2_4 gets no leading 0.
  std::vector<Case> cases = {
      {"item_12_1", {12, 1}},       {"item_12_2_5", {12, 2, 5}},   {"type_2_4", {0, 2, 4, 1}},
      {"type_2_4_3", {0, 2, 4, 3}}, {"type_2", {0, 2, 0, 1}},      {"item_5_0_2", {5, 2}},
      {"type", {0, 0, 0, 1}},       {"my_type_2_4", {2, 4}},       {"item", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ButtonsController::buttonNumbers(c.name), c.numbers) << c.name;
}

class ButtonsControllerTest : public dressup_tests::DressupTest {
 protected:
  void SetUp() override {
    DressupTest::SetUp();
    // Colour buttons are read by drawing them, so the drawer has to be in place before a screen is
    // created.
    runtime::CairoRenderer::installBitmapDrawer();
    // The flag is static and outlives the test, so it is cleared both before and after each one.
    ProbeDressup::doll_creator_at_start = false;
  }
  void TearDown() override {
    ProbeDressup::doll_creator_at_start = false;
    DressupTest::TearDown();
  }
  // The screen, created and with the cover gone.
  void open() {
    g = game_engine::testing::placeScreen(dressup_tests::dressupScreen());
    unit = g.screen<ProbeDressup>();
    // The unit is placed but not yet created; creation comes with the tick below. This is the last
    // point where a test can change what construction will find.
    before_creation();
    g.stage->tick();
    g.game->coverGone();
  }
  std::function<void()> before_creation = [] {};
  ButtonsController& ctrl() { return *unit->buttonsController(); }
  const game_engine::entity::EntityPtr& holder() { return ctrl().holder(); }
  void clickCategory(int n) { clickAt(*g.stage, movieButtonX("cat_" + std::to_string(n)), MOVIE_BUTTON_Y); }
  void clickItemButton(int index) { clickAt(*g.stage, buttonX(index) + 10, BUTTON_Y - 10); }
  std::vector<std::string> listedButtons() {
    std::vector<std::string> names;
    for (const auto& b : *MainController::shared().item_btns) names.push_back(b->name());
    return names;
  }
  std::shared_ptr<DressupButton> button(const std::string& name) {
    return std::dynamic_pointer_cast<DressupButton>(holder()->getChildByName(name));
  }

  game_engine::testing::GameWithScreen g;
  std::shared_ptr<ProbeDressup> unit;
};

TEST_F(ButtonsControllerTest, ConstructionShowsPageOneListsItsButtonsAndFindsTheBodyZone) {
  // The holder is parked on page 2 beforehand, so finding it on page 1 shows that construction
  // moved it there.
  before_creation = [this] { std::dynamic_pointer_cast<runtime::Clip>(unit->getChildByName("item_buttons"))->gotoAndStop(2); };
  open();
  EXPECT_EQ(holder()->currentFrame(), 1);
  EXPECT_EQ(listedButtons(), (std::vector<std::string>{"item_1_1", "item_2_1", "item_3_1"}));
  EXPECT_EQ(MainController::shared().drop_zone, unit->getChildByName("body_zone"));
  ASSERT_NE(MainController::shared().drop_func, nullptr);
  auto registered = game_engine::global::Globals::getObject("itm_btns").asArray();
  ASSERT_NE(registered, nullptr);
  ASSERT_EQ(registered->size(), 3u);
  EXPECT_EQ(registered->at(0).as<DressupButton>(), button("item_1_1"));
}

TEST_F(ButtonsControllerTest, AnItemButtonSendsItsNumbersWhenThePointerGoesDown) {
  open();
  // The pointer is left down, so the item must already be on before any release. Item 6 is worn in
  // this screen without being pressed.
  pressAt(*g.stage, buttonX(1) + 20, BUTTON_Y);
  EXPECT_EQ(wornItems(), (Ids{2, 6})) << "before the release";
  EXPECT_EQ(ctrl().currentButton(), button("item_2_1"));
  g.stage->pointerUp();
  clickItemButton(2);
  EXPECT_EQ(wornItems(), (Ids{3, 6}));
  clickItemButton(2);
  EXPECT_EQ(wornItems(), (Ids{6}));
}

TEST_F(ButtonsControllerTest, ACategoryButtonTurnsThePageAfterADelayAndArmsItsButtons) {
  open();
  clickCategory(3);
  // The delay ends between the eighth and the tenth tick, so the page is checked on both sides of
  // it.
  ticks(*g.stage, 8);
  EXPECT_EQ(holder()->currentFrame(), 1) << "0.27 seconds";
  ticks(*g.stage, 2);
  EXPECT_EQ(holder()->currentFrame(), 3);
  EXPECT_EQ(listedButtons(), (std::vector<std::string>{"item_7_2", "item_8_1", "item_9_1", "type_1_3", "type_2_3"}));
  clickItemButton(1);
  EXPECT_EQ(wornItems(), (Ids{6, 8}));

  // The page shown: no turn, no refresh (the palette is not read again).
  auto listed = MainController::shared().item_btns;
  clickCategory(3);
  ticks(*g.stage, 12);
  EXPECT_EQ(holder()->currentFrame(), 3);
  // This compares the list pointers, so it shows that the same list object is still in place, not
  // merely one with equal contents.
  EXPECT_EQ(MainController::shared().item_btns, listed);
  EXPECT_EQ(MainController::shared().cat_colors["3"], (std::vector<uint32_t>{RED, BLUE}));
}

TEST_F(ButtonsControllerTest, TheLastCategoryPressedIsThePageLeftShown) {
  open();
  // The second press comes while the first turn is still waiting. The 12 ticks outlast both
  // delays, so a turn to page 3 that was still pending would have happened by the check.
  clickCategory(3);
  ticks(*g.stage, 2);
  clickCategory(2);
  ticks(*g.stage, 12);
  EXPECT_EQ(holder()->currentFrame(), 2);
  EXPECT_EQ(listedButtons(), (std::vector<std::string>{"item_4_1", "item_5_1"}));
}

TEST_F(ButtonsControllerTest, EveryVisitOfAPageAppendsItsColoursAndColourChoicesUseTheFirst) {
  // Page 1 has to be visited in between, because pressing the category of the page already shown
  // does not read the palette again.
  open();
  clickCategory(3);
  ticks(*g.stage, 10);
  clickCategory(1);
  ticks(*g.stage, 10);
  clickCategory(3);
  ticks(*g.stage, 10);
  EXPECT_EQ(MainController::shared().cat_colors["3"], (std::vector<uint32_t>{RED, BLUE, RED, BLUE}));
  clickItemButton(1);  // item 8
  // This sends {0, 2, 3, 1}, which takes the second palette entry. The repeated colours are
  // appended behind the first set, so that entry is still BLUE.
  clickItemButton(4);  // type_2_3: blue on slot 1
  auto item8 = MainController::shared().items[7];
  EXPECT_EQ(item8->item_colors()[1], BLUE);
  auto swatch = std::dynamic_pointer_cast<runtime::DisplayContainer>(
      unit->character()->getChildByName("item_8_1_1"))->getChildByName("color_1");
  EXPECT_EQ(swatch->colorTransform(), runtime::ColorTransform::tint(BLUE));
}

TEST_F(ButtonsControllerTest, InDollCreatorModeTheFirstPageIsArmedOnlyAfterAPageTurn) {
  // The flag has to be set before open, since it is meant for the unit's creation.
  ProbeDressup::doll_creator_at_start = true;
  open();
  clickItemButton(0);
  EXPECT_EQ(wornItems(), (Ids{6})) << "not armed";
  // Going to page 2 and back is what arms page 1; pressing category 1 straight away would turn
  // nothing.
  clickCategory(2);
  ticks(*g.stage, 10);
  clickCategory(1);
  ticks(*g.stage, 10);
  clickItemButton(0);
  EXPECT_EQ(wornItems(), (Ids{1, 6}));
  clickItemButton(0);
  EXPECT_EQ(wornItems(), (Ids{1, 6})) << "doll-creator mode keeps it on";
}

TEST_F(ButtonsControllerTest, AButtonWithACopyIsNeverArmed) {
  // In this mode the first page starts unarmed, which leaves time to mark the button before
  // buttonFunctionality arms the page. The click on the second button then shows that arming did
  // take place.
  ProbeDressup::doll_creator_at_start = true;
  open();
  button("item_1_1")->has_clone(true);
  unit->probe()->buttonFunctionality();
  clickItemButton(0);
  EXPECT_EQ(wornItems(), (Ids{6}));
  clickItemButton(1);
  EXPECT_EQ(wornItems(), (Ids{2, 6}));
}

TEST_F(ButtonsControllerTest, ResetButtonsEmptiesTheHiddenListAndShowsEveryButton) {
  open();
  // The list holds item ids, so 1 and 3 hide item_1_1 and item_3_1. It takes effect when the frame
  // change is handled, whereas resetButtons shows the buttons again without one.
  MainController::shared().hidden_btns = {1, 3};
  unit->probe()->frameChanged();
  EXPECT_FALSE(button("item_1_1")->visible());
  EXPECT_TRUE(button("item_2_1")->visible());
  EXPECT_FALSE(button("item_3_1")->visible());
  ctrl().resetButtons();
  EXPECT_TRUE(MainController::shared().hidden_btns.empty());
  EXPECT_TRUE(button("item_1_1")->visible());
  EXPECT_TRUE(button("item_3_1")->visible());
}

TEST_F(ButtonsControllerTest, TheRegistryKeepsTheButtonsOfTheFirstDressupUnitOfTheRun) {
  open();
  // Holding the first button and unit keeps them alive through the second open, so the new objects
  // cannot reuse their addresses and the pointer comparisons stay meaningful.
  auto first = button("item_1_1");
  auto first_unit = unit;
  open();
  ASSERT_NE(unit, first_unit);
  EXPECT_NE(button("item_1_1"), first);
  auto registered = game_engine::global::Globals::getObject("itm_btns").asArray();
  // Still three entries: the second unit neither adds to the registered array nor replaces it,
  // while the shared list moves on to the new buttons.
  ASSERT_EQ(registered->size(), 3u);
  EXPECT_EQ(registered->at(0).as<DressupButton>(), first);
  EXPECT_EQ(MainController::shared().item_btns->front(), button("item_1_1")) << "the shared list is the new unit's";
}

}  // namespace
