#pragma once

#include "game_engine/events/EventParam.h"
#include "runtime/core/Function.h"

namespace game_engine::events {

// A child's question for the zone of the screen that holds it, or a zoned ancestor's answer.
class ChildEventParam : public EventParam {
  RT_OBJECT(ChildEventParam, EventParam)

  static inline const std::string TYPE_QUERY = "TYPE_QUERY";
  static inline const std::string TYPE_ANSWER = "TYPE_ANSWER";

  ChildEventParam() = default;
  explicit ChildEventParam(std::string type, runtime::FunctionPtr call_back = nullptr)
      : EventParam(std::move(type)), call_back(std::move(call_back)) {}

  // The zone's name (null when the zone has none).
  runtime::Value zone = runtime::Value::null();
  // Takes the answer, a ChildEventParam.
  runtime::FunctionPtr call_back;
};

}  // namespace game_engine::events
