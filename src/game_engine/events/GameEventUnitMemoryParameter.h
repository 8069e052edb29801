#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/events/GameEventParameter.h"

namespace game_engine::body {
class Body;
}

namespace game_engine::events {

// A unit asks for the bodies kept for some frames; the answer has one entry per request.
class GameEventUnitMemoryParameter : public GameEventParameter {
  RT_OBJECT(GameEventUnitMemoryParameter, GameEventParameter)

  static inline const std::string TYPE_QUERY = "TYPE_QUERY";
  static inline const std::string TYPE_ANSWER = "TYPE_ANSWER";

  GameEventUnitMemoryParameter() = default;
  explicit GameEventUnitMemoryParameter(std::string type) : GameEventParameter(std::move(type)) {}

  // Answer: the kept bodies, null where none is kept, in the order of the requests.
  std::vector<std::shared_ptr<body::Body>> bodies;
  // Query: frame numbers.
  std::vector<uint32_t> requests;
};

}  // namespace game_engine::events
