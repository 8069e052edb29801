/*
 * Defines an event that holds a shared ChildEventParam, which may be null, and bubbles unless told
 * otherwise.
 */
#pragma once

#include <memory>

#include "game_engine/events/ChildEventParam.h"
#include "runtime/events/Event.h"

namespace game_engine::events {

// A query that a child sends up the display tree.
class ChildEvent : public runtime::Event {
  RT_OBJECT(ChildEvent, runtime::Event)

  static inline const std::string CHILD = "EVENT_CHILD";

  ChildEvent() = default;
  explicit ChildEvent(std::string type, std::shared_ptr<ChildEventParam> params = nullptr, bool bubbles = true,
                      bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), params(std::move(params)) {}

  // The clone gets the same params pointer, not a copy of the record, so a change made through one
  // event shows in the other.
  std::shared_ptr<runtime::Event> clone() const override {
    return std::make_shared<ChildEvent>(type(), params, bubbles(), cancelable());
  }

  std::shared_ptr<ChildEventParam> params;
};

}  // namespace game_engine::events
