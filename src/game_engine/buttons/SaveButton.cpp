/*
 * Registers a smart button without turning on one-time mode in construct.
 */
#include "game_engine/buttons/SaveButton.h"

namespace game_engine::buttons {

RT_REGISTER(SaveButton, "game_engine.buttons")

}  // namespace game_engine::buttons
