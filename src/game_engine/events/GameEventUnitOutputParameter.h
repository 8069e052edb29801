#pragma once

#include <optional>
#include <string>

#include "game_engine/events/GameEventParameter.h"
#include "runtime/display/Clip.h"
#include "runtime/geom/Rectangle.h"

namespace game_engine::events {

// A unit asks for a picture of a clip: saved as a file or printed.
class GameEventUnitOutputParameter : public GameEventParameter {
  RT_OBJECT(GameEventUnitOutputParameter, GameEventParameter)

  static inline const std::string TYPE_SAVE = "TYPE_SAVE";
  static inline const std::string TYPE_PRINT = "TYPE_PRINT";

  GameEventUnitOutputParameter() = default;
  explicit GameEventUnitOutputParameter(std::string type) : GameEventParameter(std::move(type)) {}

  // The clip to output.
  runtime::ClipPtr mc;
  // The area in stage coordinates; none means the whole clip.
  std::optional<runtime::Rectangle> rect;
};

}  // namespace game_engine::events
