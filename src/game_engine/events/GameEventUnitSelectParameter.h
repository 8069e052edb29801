#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/events/GameEventParameter.h"
#include "runtime/core/Value.h"

namespace game_engine::body {
class Body;
}

namespace game_engine::events {

// The level select's traffic: a query for the open levels and their bodies, the answer, and
// the choice of a level.
class GameEventUnitSelectParameter : public GameEventParameter {
  RT_OBJECT(GameEventUnitSelectParameter, GameEventParameter)

  static inline const std::string TYPE_SELECTED = "TYPE_SELECTED";
  static inline const std::string TYPE_QUERY = "TYPE_QUERY";
  static inline const std::string TYPE_ANSWER = "TYPE_ANSWER";

  GameEventUnitSelectParameter() = default;
  explicit GameEventUnitSelectParameter(std::string type) : GameEventParameter(std::move(type)) {}

  // Answer: the newest open level as a choice number minus one, or -1. Selection: the chosen
  // level as a choice number minus one.
  int32_t pointer = 0;
  // Answer: entry k - 1 is the body to show on level choice k, or null.
  std::vector<std::shared_ptr<body::Body>> mem_bodies;
  // Query: entry k - 1 is the frame whose kept body level choice k wants, 0 for none. An
  // entry may also be missing (undefined), which asks for no body.
  runtime::ValueList body_frames;
};

}  // namespace game_engine::events
