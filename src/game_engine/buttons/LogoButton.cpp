/*
 * Supplies the action that SmartButton runs on a click, ahead of the frame's handler.
 */
#include "game_engine/buttons/LogoButton.h"

#include "game_engine/network/OutgoingLink.h"

namespace game_engine::buttons {

RT_REGISTER(LogoButton, "game_engine.buttons")

void LogoButton::clickFunction() { network::OutgoingLink::portal(LOGO_ZONE, "", zoneText(), LOGO_ZONE); }

}  // namespace game_engine::buttons
