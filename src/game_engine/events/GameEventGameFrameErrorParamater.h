#pragma once

#include <string>

#include "game_engine/events/GameEventParameter.h"

namespace game_engine::events {

// The game entity refused a request of a game frame (a level choice beyond the open levels).
class GameEventGameFrameErrorParamater : public GameEventParameter {
  RT_OBJECT(GameEventGameFrameErrorParamater, GameEventParameter)

  static inline const std::string TYPE_SELECT = "TYPE_SELECT";

  GameEventGameFrameErrorParamater() = default;
  explicit GameEventGameFrameErrorParamater(std::string type) : GameEventParameter(std::move(type)) {}
};

}  // namespace game_engine::events
