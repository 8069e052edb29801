#pragma once

#include <string>

#include "game_engine/events/GameEventParameter.h"

namespace game_engine::events {

// The game entity refused a unit's move (its next frame would make a loop).
class GameEventUnitErrorParameter : public GameEventParameter {
  RT_OBJECT(GameEventUnitErrorParameter, GameEventParameter)

  static inline const std::string TYPE_NEXT_FRAME = "TYPE_NEXT_FRAME";

  GameEventUnitErrorParameter() = default;
  explicit GameEventUnitErrorParameter(std::string type) : GameEventParameter(std::move(type)) {}
};

}  // namespace game_engine::events
