#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_engine/units/UnitFixtures.h"
#include "units/dressup/Dressup.h"

namespace dressup_tests {

constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t BLUE = 0x0000FF;

// A buttons controller that notes, at every item press, which items the body wore by then.
class ProbeButtonsController : public units::dressup::control::ButtonsController {
  RT_OBJECT(ProbeButtonsController, units::dressup::control::ButtonsController)
  using ButtonsController::ButtonsController;
  using ButtonsController::buttonFunctionality;
  using MainController::checkExistance;
  using MainController::frameChanged;
  using MainController::initExistance;
  using MainController::initializeColors;
  using MainController::showHiddenButton;

  std::vector<std::string> journal;

 protected:
  void buttonClicked(units::dressup::util::DressupButton& button) override;
};

// The doll's dress-up: categories 1-3 / 4-5 / 7-9 and the default item 6 while neither 4 nor
// 5 is worn; doll-creator mode as `doll_creator_at_start` says when it is built.
class ProbeDressup : public units::dressup::Dressup {
  RT_OBJECT(ProbeDressup, units::dressup::Dressup)
  static inline bool doll_creator_at_start = false;

  std::shared_ptr<ProbeButtonsController> probe() const {
    return std::dynamic_pointer_cast<ProbeButtonsController>(_btn_ctrl);
  }

 protected:
  void initBodyController() override;
  void initButtonsController() override;
};

// Layout of the screen (the unit at the stage's origin):
//   holder "item_buttons" at (0, 0), buttons 40 x 40 every 50 units from x = 0:
//     page 1: item_1_1 item_2_1 item_3_1
//     page 2: item_4_1 item_5_1
//     page 3: item_7_2 item_8_1 item_9_1 type_1_3 (red) type_2_3 (blue)
//   "char" (the doll) at (600, 100); cat_1, cat_2, cat_3, reset_but, resetx at y = 200 from
//   x = 0 every 120 units (100 x 50 each); next_button at (850, 200); hair_zone at (0, 400),
//   body_zone at (200, 400).
const runtime::Class& dressupScreen();
double buttonX(int index);
constexpr double BUTTON_Y = 20;
double movieButtonX(const std::string& name);
constexpr double MOVIE_BUTTON_Y = 225;

void pressAt(runtime::Stage& stage, double x, double y);
void clickAt(runtime::Stage& stage, double x, double y);
void ticks(runtime::Stage& stage, int n);

}  // namespace dressup_tests
