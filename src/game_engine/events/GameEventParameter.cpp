/*
 * Registers GameEventParameter with the runtime under the name game_engine.events.
 */
#include "game_engine/events/GameEventParameter.h"

namespace game_engine::events {

RT_REGISTER(GameEventParameter, "game_engine.events")

}  // namespace game_engine::events
