/*
 * Joins the two halves of a dress-up screen, the dressed body and the buttons that change it. A
 * press travels from the buttons controller through changeItems to the body controller; a press,
 * an undo that had something to step back over and a reset then end in bodyChanged, which redraws
 * the buttons from the body's state. Either controller stays null when its child is not placed, so
 * each is tested before use.
 */
#include "units/dressup/Dressup.h"

#include "game_engine/buttons/BaseButton.h"
#include "game_engine/entity/Container.h"

namespace units::dressup {

RT_REGISTER(Dressup, "units.dressup")

using game_engine::entity::Container;
using runtime::Value;

void Dressup::construct() {
  Unit::construct();
  game_zone = "dressup";
}

void Dressup::init() {
  initBodyController();
  initButtonsController();
  hideZones();
  game_engine::buttons::BaseButton::setButtonNameClick(*this, RESET_TAG, runtime::fn(this, &Dressup::handleReset), false,
                                                       true);
  game_engine::buttons::BaseButton::setButtonNameClick(*this, UNDO_BUTTON, runtime::fn(this, &Dressup::handleUndo));
  // No button has been pressed yet, but the worn marks and the undo button must already match the
  // body as it was configured.
  bodyChanged();
}

void Dressup::initBodyController() {
  for (const auto& child : container->getChildrenByName(CHARACTER_TAG)) {
    _char = std::dynamic_pointer_cast<game_engine::body::Body>(child);
    break;
  }
  if (_char) _body_ctrl = runtime::make<control::BodyController>(_char);
}

void Dressup::initButtonsController() {
  _item_btns = std::dynamic_pointer_cast<game_engine::entity::Entity>(getChildByName(ITEM_HOLDER_TAG));
  if (!_item_btns) return;
  _btn_ctrl = runtime::make<control::ButtonsController>(_item_btns);
  _btn_ctrl->clickFunc(runtime::fn(this, &Dressup::changeItems));
}

void Dressup::hideZones() {
  // Matches the text anywhere in the name, so both "zone_1" and "button_zone" are hidden. A zone
  // keeps its place on the display list and only turns transparent, so mouse input has to be
  // switched off separately or it would catch presses meant for what lies beneath.
  for (const auto& child : children()) {
    if (child->name().find(ZONE_TEXT) == std::string::npos) continue;
    child->setAlpha(0);
    if (auto interactive = std::dynamic_pointer_cast<runtime::InteractiveObject>(child)) interactive->setMouseEnabled(false);
    if (auto button = std::dynamic_pointer_cast<game_engine::buttons::BaseButton>(child)) button->setEnabled(false);
    else if (auto clip = std::dynamic_pointer_cast<runtime::Clip>(child)) clip->setEnabled(false);
    if (auto holder = std::dynamic_pointer_cast<runtime::DisplayContainer>(child)) holder->setMouseChildren(false);
  }
}

void Dressup::changeItems(const runtime::ValueList& ids) {
  if (!_body_ctrl) return;
  std::vector<int32_t> numbers;
  numbers.reserve(ids.size());
  for (const Value& v : ids) numbers.push_back(v.toInt());
  _body_ctrl->handleItem(numbers);
  bodyChanged();
}

void Dressup::handleUndo() {
  if (_body_ctrl && _body_ctrl->undo()) bodyChanged();
}

void Dressup::bodyChanged() {
  if (_btn_ctrl) _btn_ctrl->showWornItems();
  if (auto undo = getChildByName(UNDO_BUTTON))
    undo->setAlpha(_body_ctrl && _body_ctrl->canUndo() ? 1 : NOTHING_TO_UNDO_ALPHA);
}

void Dressup::handleReset(const Value& event) {
  (void)event;
  if (_body_ctrl) _body_ctrl->resetCharacter();
  if (_btn_ctrl) _btn_ctrl->resetButtons();
  bodyChanged();
}

}  // namespace units::dressup
