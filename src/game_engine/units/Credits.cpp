/*
 * Sets the zone that the inherited link handlers report.
 */
#include "game_engine/units/Credits.h"

namespace game_engine::units {

RT_REGISTER(Credits, "game_engine.units")

void Credits::construct() {
  GameFrame::construct();
  game_zone = "credits";
}

}  // namespace game_engine::units
