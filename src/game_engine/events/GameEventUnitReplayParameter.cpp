/*
 * Registers GameEventUnitReplayParameter with the runtime under the name game_engine.events.
 */
#include "game_engine/events/GameEventUnitReplayParameter.h"

namespace game_engine::events {

RT_REGISTER(GameEventUnitReplayParameter, "game_engine.events")

}  // namespace game_engine::events
