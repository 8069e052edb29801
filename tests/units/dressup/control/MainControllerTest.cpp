/*
 * Tests the state that all controllers share, together with the buttons controller that fills it.
 * Buttons are made either loose, to have their colours read into the palette, or on a one-page
 * holder, to be hidden and enabled by item id. Dependences and a fallback button list reach the
 * controller through the global registry, so they are registered before the call that reads them.
 * Because the shared state outlives a single controller, tests set or clear the parts they depend
 * on.
 */
#include "units/dressup/control/MainController.h"

#include <gtest/gtest.h>

#include "game_engine/global/Globals.h"
#include "runtime/native/render/CairoRenderer.h"
#include "units/dressup/DressupFixtures.h"
#include "units/dressup/DressupScreen.h"

namespace {

using dressup_tests::BLUE;
using dressup_tests::ProbeButtonsController;
using dressup_tests::RED;
using units::dressup::control::DependenceMap;
using units::dressup::control::MainController;
using units::dressup::control::SavedItem;
using units::dressup::util::DressupButton;
using DressupButtonPtr = std::shared_ptr<DressupButton>;

class MainControllerTest : public dressup_tests::DressupTest {
 protected:
  void SetUp() override {
    DressupTest::SetUp();
    // Colours are read from what a button draws, so a bitmap drawer has to be installed before a
    // palette is built.
    runtime::CairoRenderer::installBitmapDrawer();
  }
  // A button made as the timeline makes it: named before its construction.
  static DressupButtonPtr made(const dressup_tests::Maker& maker, const std::string& name) {
    auto button = std::dynamic_pointer_cast<DressupButton>(maker());
    button->setName(name);
    button->construct();
    button->afterConstruct();
    return button;
  }
  // A holder with one page of these buttons, and a controller on it.
  std::shared_ptr<ProbeButtonsController> controllerOn(const std::vector<std::string>& names) {
    // Buttons are placed 50 apart, so the third one is at x 100. An empty list still gives a
    // holder with one page, which suits tests that pass loose buttons to the controller.
    std::vector<dressup_tests::Child> page;
    for (std::size_t i = 0; i < names.size(); ++i)
      page.push_back({names[i], dressup_tests::itemButton(), 50.0 * static_cast<double>(i)});
    holder = std::make_shared<game_engine::entity::Entity>();
    holder->setTimeline(dressup_tests::pages({page}));
    holder->construct();
    holder->afterConstruct();
    return runtime::make<ProbeButtonsController>(holder);
  }
  // Gives null for an unknown name, and callers dereference the result, so ask only for names
  // passed to controllerOn.
  DressupButtonPtr button(const std::string& name) {
    return std::dynamic_pointer_cast<DressupButton>(holder->getChildByName(name));
  }
  // A button counts as working only if all three flags are set; one cleared flag is enough to make
  // this false.
  static bool enabled(const DressupButton& b) { return b.enabled() && b.mouseEnabled() && b.mouseChildren(); }

  game_engine::entity::EntityPtr holder;
};

TEST_F(MainControllerTest, ThePaletteListsEachCategorysColoursInTypeOrderAndGrowsWithEveryReading) {
  auto blue = made(dressup_tests::swatchButton(BLUE), "type_2_3");
  auto red = made(dressup_tests::swatchButton(RED), "type_1_3");
  auto green = made(dressup_tests::swatchButton(0x00FF00), "type_1_4_2");
  auto ctrl = controllerOn({});
  // In type_2_3 the first number is the type and the second the category, so the palette key is 3.
  // type_1_4_2 goes under 4, which shows that the second number counts and not the last. The
  // buttons are passed out of order to prove the sorting.
  ctrl->initializeColors({blue, green, red});
  auto& palette = MainController::shared().cat_colors;
  EXPECT_EQ(palette["3"], (std::vector<uint32_t>{RED, BLUE}));
  EXPECT_EQ(palette["4"], (std::vector<uint32_t>{0x00FF00}));
  // Reading appends without looking for duplicates, so two colours read twice make four entries.
  // The palette variable is a reference and sees the change.
  ctrl->initializeColors({red, blue});
  EXPECT_EQ(palette["3"], (std::vector<uint32_t>{RED, BLUE, RED, BLUE}));
}

TEST_F(MainControllerTest, AColourIsWhatTheButtonDrawsAtItsOwnOrigin) {
  auto moved = made(dressup_tests::swatchButton(RED), "type_1_1");
  // Position, scale, rotation and tint belong to the button itself and must not affect the
  // reading: the result is red although the button is tinted green.
  moved->setPosition(300, 200);
  moved->setScaleX(3);
  moved->setRotation(45);
  moved->setColorTransform(runtime::ColorTransform::tint(0x00FF00));
  auto offset = made(
      [] {
        auto b = std::make_shared<DressupButton>();
        // The rectangle starts at (5, 5), which leaves the button's origin uncovered.
        b->addChild(dressup_tests::rect(5, 5, 20, 20, BLUE));
        return b;
      },
      "type_2_1");
  auto ctrl = controllerOn({});
  ctrl->initializeColors({moved, offset});
  EXPECT_EQ(MainController::shared().cat_colors["1"], (std::vector<uint32_t>{RED, 0xFFFFFF}))
      << "nothing drawn under the origin reads as white";
}

TEST_F(MainControllerTest, EveryControllerResetsOnlyThePerUnitPartOfTheSharedState) {
  auto& s = MainController::shared();
  auto deps = std::make_shared<DependenceMap>();
  s.hidden_btns = {4};
  s.drag_btn_ids = {4, 5};
  s.visited_frames = {1, 2, 3};
  s.cat_colors["2"] = {RED};
  s.saved_items["4_saved_item"] = SavedItem{true, 2, nullptr, 0};
  s.doll_creator = true;
  s.dependences = deps;
  // The constructor alone does the reset. Visited frames go back to {1} rather than to an empty
  // list, because a unit starts on its first page.
  runtime::make<MainController>();
  EXPECT_TRUE(s.hidden_btns.empty());
  EXPECT_TRUE(s.drag_btn_ids.empty());
  EXPECT_EQ(s.visited_frames, (std::vector<int>{1}));
  EXPECT_EQ(s.cat_colors["2"], (std::vector<uint32_t>{RED}));
  EXPECT_EQ(s.saved_items.count("4_saved_item"), 1u);
  EXPECT_TRUE(s.doll_creator);
  EXPECT_EQ(s.dependences, deps);
  EXPECT_FALSE(s.item_btns.has_value()) << "only a buttons controller makes a new button list";
}

TEST_F(MainControllerTest, ADependentItemsButtonWorksExactlyWhileAParentsButtonIsHidden) {
  auto ctrl = controllerOn({"item_5_1", "item_7_1", "item_8_1"});
  // Item 7 depends on item 5, while item 8 is in no list and so must stay enabled throughout. The
  // map has to be registered before initExistance looks it up.
  game_engine::global::Globals::addObject(std::make_shared<DependenceMap>(
                                              std::map<std::string, std::vector<uint32_t>>{{"5", {7}}}),
                                          "btn_states");
  ctrl->initExistance();
  EXPECT_FALSE(enabled(*button("item_7_1")));
  EXPECT_TRUE(enabled(*button("item_5_1")));
  EXPECT_TRUE(enabled(*button("item_8_1")));

  // Item 5 dragged onto the body: its button is hidden, the dependant's button works.
  button("item_5_1")->has_clone(true);
  ctrl->handleItemButton(runtime::Value(button("item_5_1")));
  EXPECT_EQ(MainController::shared().hidden_btns, (std::vector<int32_t>{5}));
  EXPECT_TRUE(enabled(*button("item_7_1")));
  // Applies the hidden list to the buttons of the page; the list alone does not show what happens
  // to the button.
  ctrl->frameChanged();
  EXPECT_FALSE(button("item_5_1")->visible());

  // Undoes the whole chain: the button is visible again, its id leaves the list and the dependent
  // button stops working.
  ctrl->showHiddenButton(*button("item_5_1"));
  EXPECT_TRUE(button("item_5_1")->visible());
  EXPECT_TRUE(MainController::shared().hidden_btns.empty());
  EXPECT_FALSE(enabled(*button("item_7_1")));
}

TEST_F(MainControllerTest, ColourButtonsAreNeverHiddenWithTheirItem) {
  auto ctrl = controllerOn({"item_3_1", "type_3_2"});
  // Both names carry 3 as their first number, so a check of the id alone would hide the colour
  // button as well.
  MainController::shared().hidden_btns = {3};
  ctrl->frameChanged();
  EXPECT_FALSE(button("item_3_1")->visible());
  EXPECT_TRUE(button("type_3_2")->visible());
}

TEST_F(MainControllerTest, WithoutAButtonListTheExistenceCheckReadsTheRegisteredOne) {
  auto registered = made(dressup_tests::itemButton(), "item_7_1");
  game_engine::global::Globals::addObject(runtime::Value::array({runtime::Value(registered)}), "itm_btns");
  game_engine::global::Globals::addObject(std::make_shared<DependenceMap>(
                                              std::map<std::string, std::vector<uint32_t>>{{"5", {7}}}),
                                          "btn_states");
  auto ctrl = runtime::make<ProbeButtonsController>();  // no holder: no list of its own
  // An earlier controller may have left a list in the shared state, and the registered one is read
  // only when there is none.
  MainController::shared().item_btns.reset();
  ctrl->checkExistance();
  ASSERT_TRUE(MainController::shared().item_btns.has_value());
  ASSERT_EQ(MainController::shared().item_btns->size(), 1u);
  EXPECT_FALSE(enabled(*registered));
}

}  // namespace
