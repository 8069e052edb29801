/*
 * Registers GameEventUnitMemoryParameter with the runtime under the name game_engine.events.
 */
#include "game_engine/events/GameEventUnitMemoryParameter.h"

namespace game_engine::events {

RT_REGISTER(GameEventUnitMemoryParameter, "game_engine.events")

}  // namespace game_engine::events
