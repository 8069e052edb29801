/*
 * A smart button that turns on one-time mode after the base construct.
 */
#include "game_engine/buttons/BackButton.h"

namespace game_engine::buttons {

RT_REGISTER(BackButton, "game_engine.buttons")

void BackButton::construct() {
  SmartButton::construct();
  one_time(true);
}

}  // namespace game_engine::buttons
