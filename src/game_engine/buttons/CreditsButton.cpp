/*
 * A smart button made one-time as soon as the base construct returns.
 */
#include "game_engine/buttons/CreditsButton.h"

namespace game_engine::buttons {

RT_REGISTER(CreditsButton, "game_engine.buttons")

void CreditsButton::construct() {
  SmartButton::construct();
  one_time(true);
}

}  // namespace game_engine::buttons
