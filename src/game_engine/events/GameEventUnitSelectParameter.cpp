/*
 * Registers GameEventUnitSelectParameter with the runtime under the name game_engine.events.
 */
#include "game_engine/events/GameEventUnitSelectParameter.h"

namespace game_engine::events {

RT_REGISTER(GameEventUnitSelectParameter, "game_engine.events")

}  // namespace game_engine::events
