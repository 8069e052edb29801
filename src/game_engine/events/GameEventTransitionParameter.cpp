/*
 * Registers GameEventTransitionParameter with the runtime under the name game_engine.events.
 */
#include "game_engine/events/GameEventTransitionParameter.h"

namespace game_engine::events {

RT_REGISTER(GameEventTransitionParameter, "game_engine.events")

}  // namespace game_engine::events
