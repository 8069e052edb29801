/*
 * Builds the click sequence in two stages: construct adds the button's own action, and create
 * appends the handler obtained from the enclosing frame, so the own action runs first.
 */
#include "game_engine/buttons/SmartButton.h"

#include "game_engine/error/ErrorInvalidLocation.h"
#include "game_engine/error/GameError.h"

namespace game_engine::buttons {

RT_REGISTER(SmartButton, "game_engine.buttons")

void SmartButton::construct() {
  MovieButton::construct();
  addCB(CB_TYPE_CLICK, runtime::fn(this, &SmartButton::runOwnAction));
}

void SmartButton::create() {
  MovieButton::create();
  _game_frame = findGameFrame();
  if (!_game_frame) {
    error::GameError::throwError(*runtime::make<error::ErrorInvalidLocation>(shared_from_this()));
    return;
  }
  _handler = _game_frame->getHandler(*this);
  // Without a handler, a click still runs the own action.
  if (_handler) addCB(CB_TYPE_CLICK, _handler);
}

IButtonHandler* SmartButton::findGameFrame() {
  // The search starts at the button itself and stops at the nearest match.
  for (runtime::DisplayObject* node = this; node; node = node->parent()) {
    if (auto* frame = dynamic_cast<IButtonHandler*>(node)) return frame;
  }
  return nullptr;
}

}  // namespace game_engine::buttons
