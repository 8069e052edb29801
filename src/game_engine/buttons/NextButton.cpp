/*
 * A smart button that sets its one-time flag after the base construct.
 */
#include "game_engine/buttons/NextButton.h"

namespace game_engine::buttons {

RT_REGISTER(NextButton, "game_engine.buttons")

void NextButton::construct() {
  SmartButton::construct();
  one_time(true);
}

}  // namespace game_engine::buttons
