/*
 * Registers GameEvent and builds its text form.
 */
#include "game_engine/events/GameEvent.h"

namespace game_engine::events {

RT_REGISTER(GameEvent, "game_engine.events")

std::string GameEvent::toString() const {
  // Params appear by their type alone, or as an unquoted null.
  return "[GameEvent type=\"" + type() + "\" params=" + (params ? "\"" + params->type + "\"" : std::string("null")) + "]";
}

}  // namespace game_engine::events
