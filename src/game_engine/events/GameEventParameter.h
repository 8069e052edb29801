#pragma once

#include <string>

#include "game_engine/events/EventParam.h"

namespace game_engine::events {

// The base of the records that game events carry between the units and the game entity.
class GameEventParameter : public EventParam {
  RT_OBJECT(GameEventParameter, EventParam)

  GameEventParameter() = default;
  explicit GameEventParameter(std::string type) : EventParam(std::move(type)) {}
};

}  // namespace game_engine::events
