#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game_engine/events/GameEventParameter.h"

namespace game_engine::body {
class Body;
}

namespace game_engine::events {

// A unit asks to be left: forwards (next), to the credits or back.
class GameEventUnitDoneParameter : public GameEventParameter {
  RT_OBJECT(GameEventUnitDoneParameter, GameEventParameter)

  static inline const std::string TYPE_NEXT = "TYPE_NEXT";
  static inline const std::string TYPE_CREDITS = "TYPE_CREDITS";
  static inline const std::string TYPE_BACK = "TYPE_BACK";

  GameEventUnitDoneParameter() = default;
  explicit GameEventUnitDoneParameter(std::string type) : GameEventParameter(std::move(type)) {}

  // Frame to go to; 0 = none (the level select).
  uint32_t next_frame = 0;
  // Cover to use; 0 = none.
  uint32_t transition_no = 0;
  // The move passes through the level select.
  bool through_LS = false;
  // The body handed on, shared with the navigation state (never copied).
  std::shared_ptr<body::Body> body;
  // Steps back.
  uint32_t count = 0;
};

}  // namespace game_engine::events
