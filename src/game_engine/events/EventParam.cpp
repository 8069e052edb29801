/*
 * Registers EventParam with the runtime under the name game_engine.events.
 */
#include "game_engine/events/EventParam.h"

namespace game_engine::events {

RT_REGISTER(EventParam, "game_engine.events")

}  // namespace game_engine::events
