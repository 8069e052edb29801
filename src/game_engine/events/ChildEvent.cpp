/*
 * Registers ChildEvent with the runtime under the name game_engine.events.
 */
#include "game_engine/events/ChildEvent.h"

namespace game_engine::events {

RT_REGISTER(ChildEvent, "game_engine.events")

}  // namespace game_engine::events
