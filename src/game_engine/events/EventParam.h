#pragma once

#include <string>

#include "runtime/core/Class.h"

namespace game_engine::events {

// The base of the engine's event parameter records.
class EventParam : public runtime::Object {
  RT_OBJECT(EventParam, runtime::Object)

  EventParam() = default;
  explicit EventParam(std::string type) : type(std::move(type)) {}

  std::string type;
};

}  // namespace game_engine::events
