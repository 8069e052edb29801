/*
 * Sets up this game's dress-up screen: item categories for the body controller, its own buttons
 * controller, and a button that dresses the character at random. Ordinary item presses arrive
 * through changeItems(), bound as the controller's click function. Random dressing goes around
 * that path and shows the character's children directly, wrapped in one history step.
 */
#include "fclass/makeoverDressUpDoll/UpdatedDressUp.h"

#include "fclass/bodies/Stea2.h"
#include "fclass/makeoverDressUpDoll/UpdatedButtonsControler.h"
#include "game_engine/sound/SoundManager.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/platform/Random.h"

namespace fclass::makeoverDressUpDoll {

RT_REGISTER(UpdatedDressUp, "fclass.makeoverDressUpDoll")

using units::dressup::control::BodyController;

namespace {

// A whole number drawn uniformly from `first` up to, not including, `first + count`.
uint32_t drawFrom(uint32_t first, uint32_t count) {
  // The cast drops the fraction: drawFrom(7, 6) with a draw of 0.5 gives 7 + 3 = 10, and the
  // highest possible result is 12.
  return first + static_cast<uint32_t>(runtime::Random::next() * count);
}

}  // namespace

void UpdatedDressUp::init() {
  // Comes before the base set-up because initBodyController() reads these lists and would
  // otherwise build empty categories.
  makeItemLists();
  Dressup::init();
  if (auto button = getChildByName(RANDOM_BUTTON)) {
    listenWhileVisible(button, runtime::MouseEvent::CLICK, runtime::fn(this, &UpdatedDressUp::onRandomButton));
  }
}

void UpdatedDressUp::makeItemLists() {
  _hair = {1, 2, 3, 4, 5, 6};
  _outfits = {7, 8, 9, 10, 11, 12};
  _shoes = {13, 14, 15, 16, 17, 18};
  _acc2 = {19, 23};
  _acc = {20, 24};
  _acc3 = {22, 21};
  _bags = {25, 26, 27, 28, 29, 30};
  _lenjerie = {DEFAULT_ITEM};
}

void UpdatedDressUp::initBodyController() {
  Dressup::initBodyController();
  if (!_body_ctrl) return;
  _body_ctrl->keepHistory();
  _body_ctrl->doll_creator(false);
  _body_ctrl->createCategories({_hair, _outfits, _shoes, _acc2, _acc, _acc3, _bags});
  _body_ctrl->setDefaultElements({BodyController::DefaultTuple{DEFAULT_ITEM, {_bags}}});
}

void UpdatedDressUp::initButtonsController() {
  _item_btns = std::dynamic_pointer_cast<game_engine::entity::Entity>(getChildByName(ITEM_HOLDER_TAG));
  // A holder that is missing or is no Entity leaves the screen without a buttons controller.
  if (!_item_btns) return;
  _btn_ctrl = runtime::make<UpdatedButtonsControler>(_item_btns);
  _btn_ctrl->clickFunc(runtime::fn(this, &UpdatedDressUp::changeItems));
}

void UpdatedDressUp::clickNext() { goNext(_char); }

void UpdatedDressUp::handleReset(const runtime::Value& event) {
  Dressup::handleReset(event);
  starBurst();
}

void UpdatedDressUp::starBurst() {
  addChild(runtime::make<bodies::Stea2>(x() + BURST_DX, y() + BURST_DY));
}

void UpdatedDressUp::onRandomButton() { randomDressing(); }

UpdatedDressUp::RandomLook UpdatedDressUp::drawRandomLook() {
  RandomLook look;
  look.hair = drawFrom(1, 6);
  look.outfit = drawFrom(7, 6);
  look.shoes = drawFrom(13, 6);
  // 19 up to, not including, 24: item 24 is never drawn.
  look.accessory = drawFrom(19, 5);
  look.bag = drawFrom(25, 6);
  return look;
}

void UpdatedDressUp::randomDressing() {
  game_engine::sound::SoundManager::singleton().playSound(PRESS_SOUND);
  starBurst();
  auto dress = [this] {
    // The reset has to come first: showElement() only ever shows, so earlier clothes would stay on
    // under the new ones.
    if (_body_ctrl) _body_ctrl->resetCharacter();
    _last_look = drawRandomLook();
    // Shown directly: the categories, the default rule and the buttons are not told.
    for (uint32_t two_part : {_last_look.hair, _last_look.outfit}) {
      showElement(two_part, 1);
      // Item 7 has no second part among the character's children; showElement() finds nothing for
      // it and moves on.
      showElement(two_part, 2);
    }
    for (uint32_t one_part : {_last_look.shoes, _last_look.accessory, _last_look.bag}) showElement(one_part, 1);
  };
  // One step back undoes the whole dressing, reset included.
  if (_body_ctrl) _body_ctrl->asOneChange(dress);
  else dress();
  bodyChanged();
}

void UpdatedDressUp::showElement(uint32_t item, uint32_t part) {
  if (!_char) return;
  // Follows the naming of CharacterItems: item 12, part 2 is "item_12_1_2".
  const std::string name = ITEM_TAG + DELIM + std::to_string(item) + DELIM + "1" + DELIM + std::to_string(part);
  if (auto element = _char->getChildByName(name)) element->setVisible(true);
}

}  // namespace fclass::makeoverDressUpDoll
