/*
 * Assembles a whole dress-up screen for tests: a paged holder of item buttons, the doll, movie
 * buttons and two zones. dressupScreen() supplies the class; a ProbeDressup made from it sets up
 * the categories and puts in a buttons controller that keeps a journal. Tests then take positions
 * from buttonX() and movieButtonX() and press them through the stage. Those functions and the
 * placements here have to change together, or clicks will miss their buttons.
 */
#include "units/dressup/DressupScreen.h"

#include "game_engine/buttons/ButtonFixtures.h"
#include "units/dressup/DressupFixtures.h"

namespace dressup_tests {

RT_REGISTER(ProbeButtonsController, "tests.dressup")
RT_REGISTER(ProbeDressup, "tests.dressup")

using units::dressup::control::BodyController;

void ProbeButtonsController::buttonClicked(units::dressup::util::DressupButton& button) {
  std::string worn;
  for (uint32_t id : wornItems()) worn += (worn.empty() ? "" : " ") + std::to_string(id);
  // The entry is written before the base class handles the click, so it shows what was worn when
  // the hook was entered, for example "item_2_1 pressed, worn: 2 6".
  journal.push_back(button.name() + " pressed, worn: " + worn);
  ButtonsController::buttonClicked(button);
}

void ProbeDressup::initBodyController() {
  // The base call has to come first because the lines below use _body_ctrl.
  Dressup::initBodyController();
  _body_ctrl->doll_creator(doll_creator_at_start);
  _body_ctrl->createCategories({{1, 2, 3}, {4, 5}, {7, 8, 9}});
  _body_ctrl->setDefaultElements({BodyController::DefaultTuple{6, {{4, 5}}}});
}

// The base version is not called, so the holder, the controller and the click function are all set
// here. The holder must be found first, since the controller is built on it.
void ProbeDressup::initButtonsController() {
  _item_btns = std::dynamic_pointer_cast<game_engine::entity::Entity>(getChildByName(ITEM_HOLDER_TAG));
  _btn_ctrl = runtime::make<ProbeButtonsController>(_item_btns);
  _btn_ctrl->clickFunc(runtime::fn(this, &ProbeDressup::changeItems));
}

namespace {

Maker movieButton() {
  return [] {
    return std::dynamic_pointer_cast<runtime::DisplayObject>(
        game_engine::testing::TestMovieButton::classInfo().instantiate());
  };
}

Maker plainClip(double w, double h) {
  return [w, h] {
    auto clip = std::make_shared<runtime::Clip>();
    clip->addChild(rect(0, 0, w, h));
    return std::static_pointer_cast<runtime::DisplayObject>(clip);
  };
}

Maker holder() {
  // The timeline is static, so it is built once and the maker below can use it without a capture.
  // Its three pages match the three categories, and each holder still gets its own buttons from
  // the makers.
  static auto timeline = pages({
      {{"item_1_1", itemButton(), buttonX(0)}, {"item_2_1", itemButton(), buttonX(1)},
       {"item_3_1", itemButton(), buttonX(2)}},
      {{"item_4_1", itemButton(), buttonX(0)}, {"item_5_1", itemButton(), buttonX(1)}},
      {{"item_7_2", itemButton(), buttonX(0)}, {"item_8_1", itemButton(), buttonX(1)},
       {"item_9_1", itemButton(), buttonX(2)}, {"type_1_3", swatchButton(RED), buttonX(3)},
       {"type_2_3", swatchButton(BLUE), buttonX(4)}},
  });
  return [] {
    auto entity = std::make_shared<game_engine::entity::Entity>();
    entity->setTimeline(timeline);
    return std::static_pointer_cast<runtime::DisplayObject>(entity);
  };
}

const std::vector<std::string> kMovieButtons = {"cat_1", "cat_2", "cat_3", "reset_but", "resetx"};

}  // namespace

double buttonX(int index) { return 50.0 * index; }

double movieButtonX(const std::string& name) {
  // The middle of a button 100 wide whose left edge is at 850.
  if (name == "next_button") return 850 + 50;
  for (std::size_t i = 0; i < kMovieButtons.size(); ++i) {
    // Left edge plus half the width: "cat_2" has index 1, so 120 + 50 = 170.
    if (kMovieButtons[i] == name) return 120.0 * static_cast<double>(i) + 50;
  }
  // An unknown name gives a point left of the whole layout.
  return -1;
}

const runtime::Class& dressupScreen() {
  // Built on the first call; later calls return the same class.
  static const runtime::Class& c = [] () -> const runtime::Class& {
    std::vector<Child> children = {
        {"item_buttons", holder(), 0, 0},
        {"char", [] { return std::static_pointer_cast<runtime::DisplayObject>(bodyOf(dollChildren(), false)); }, 600,
         100},
        {"next_button", movieButton(), 850, 200},
        {"hair_zone", plainClip(100, 100), 0, 400},
        {"body_zone", plainClip(100, 100), 200, 400},
    };
    // The list order fixes each button's place, and movieButtonX() computes from the same index.
    for (std::size_t i = 0; i < kMovieButtons.size(); ++i)
      children.push_back({kMovieButtons[i], movieButton(), 120.0 * static_cast<double>(i), 200});
    return game_engine::testing::symbol<ProbeDressup>("tests.dressup::DressupScreen", pages({children}));
  }();
  return c;
}

void pressAt(runtime::Stage& stage, double x, double y) {
  // pointerDown() takes no position, so the pointer has to be moved first.
  stage.pointerMove(x, y);
  stage.pointerDown();
}

void clickAt(runtime::Stage& stage, double x, double y) {
  pressAt(stage, x, y);
  stage.pointerUp();
}

void ticks(runtime::Stage& stage, int n) {
  for (int i = 0; i < n; ++i) stage.tick();
}

}  // namespace dressup_tests
