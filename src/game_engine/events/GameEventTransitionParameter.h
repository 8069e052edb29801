#pragma once

#include <string>

#include "game_engine/events/GameEventParameter.h"

namespace game_engine::events {

// The cover that brought a unit has gone.
class GameEventTransitionParameter : public GameEventParameter {
  RT_OBJECT(GameEventTransitionParameter, GameEventParameter)

  static inline const std::string TYPE_DONE = "TYPE_DONE";

  GameEventTransitionParameter() = default;
  explicit GameEventTransitionParameter(std::string type) : GameEventParameter(std::move(type)) {}
};

}  // namespace game_engine::events
