/*
 * A smart button whose one-time flag is set after the base construct.
 */
#include "game_engine/buttons/ReplayButton.h"

namespace game_engine::buttons {

RT_REGISTER(ReplayButton, "game_engine.buttons")

void ReplayButton::construct() {
  SmartButton::construct();
  one_time(true);
}

}  // namespace game_engine::buttons
