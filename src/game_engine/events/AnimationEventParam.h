/*
 * Defines an event parameter that pairs the inherited type text with a runtime value.
 */
#pragma once

#include "game_engine/events/EventParam.h"
#include "runtime/core/Value.h"

namespace game_engine::events {

class AnimationEventParam : public EventParam {
  RT_OBJECT(AnimationEventParam, EventParam)

  static inline const std::string TYPE_INFO = "TYPE_INFO";

  AnimationEventParam() = default;
  // Both arguments are taken by value and moved, so temporaries are not copied.
  AnimationEventParam(std::string type, runtime::Value info) : EventParam(std::move(type)), info(std::move(info)) {}

  // The announced text (null when none).
  runtime::Value info = runtime::Value::null();
};

}  // namespace game_engine::events
