/*
 * Registers GameEventUnitOutputParameter with the runtime under the name game_engine.events.
 */
#include "game_engine/events/GameEventUnitOutputParameter.h"

namespace game_engine::events {

RT_REGISTER(GameEventUnitOutputParameter, "game_engine.events")

}  // namespace game_engine::events
