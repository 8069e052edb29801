/*
 * Registers ChildEventParam with the runtime under the name game_engine.events.
 */
#include "game_engine/events/ChildEventParam.h"

namespace game_engine::events {

RT_REGISTER(ChildEventParam, "game_engine.events")

}  // namespace game_engine::events
