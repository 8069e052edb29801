/*
 * Gives the title screen its zone name, set after the base construction.
 */
#include "game_engine/units/TitleScreen.h"

namespace game_engine::units {

RT_REGISTER(TitleScreen, "game_engine.units")

void TitleScreen::construct() {
  Unit::construct();
  game_zone = "titlescreen";
}

}  // namespace game_engine::units
