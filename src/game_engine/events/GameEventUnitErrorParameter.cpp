/*
 * Registers GameEventUnitErrorParameter with the runtime under the name game_engine.events.
 */
#include "game_engine/events/GameEventUnitErrorParameter.h"

namespace game_engine::events {

RT_REGISTER(GameEventUnitErrorParameter, "game_engine.events")

}  // namespace game_engine::events
