/*
 * Defines a record that adds one flag to the inherited type text.
 */
#pragma once

#include <string>

#include "game_engine/events/GameEventParameter.h"

namespace game_engine::events {

// A unit asks to be shown afresh.
class GameEventUnitReplayParameter : public GameEventParameter {
  RT_OBJECT(GameEventUnitReplayParameter, GameEventParameter)

  static inline const std::string TYPE_REPLAY = "TYPE_REPLAY";

  GameEventUnitReplayParameter() = default;
  explicit GameEventUnitReplayParameter(std::string type) : GameEventParameter(std::move(type)) {}

  // Neither constructor takes this flag, so a sender that wants true sets it after construction.
  bool with_transition = false;
};

}  // namespace game_engine::events
