/*
 * Registers GameEventUnitDoneParameter with the runtime under the name game_engine.events.
 */
#include "game_engine/events/GameEventUnitDoneParameter.h"

namespace game_engine::events {

RT_REGISTER(GameEventUnitDoneParameter, "game_engine.events")

}  // namespace game_engine::events
