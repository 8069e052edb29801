#pragma once

#include <memory>
#include <string>

#include "game_engine/events/GameEventParameter.h"
#include "runtime/events/Event.h"

namespace game_engine::events {

// The traffic between the units and the game entity: units dispatch these bubbling, the game
// entity answers on itself without bubbling.
class GameEvent : public runtime::Event {
  RT_OBJECT(GameEvent, runtime::Event)

  static inline const std::string UNIT_DONE = "EVENT_GAME_UNIT_DONE";
  static inline const std::string UNIT_REPLAY = "UNIT_REPLAY";
  static inline const std::string UNIT_SELECT = "UNIT_SELECTED";
  static inline const std::string UNIT_MEMORY = "UNIT_MEMORY";
  static inline const std::string UNIT_OUTPUT = "UNIT_OUTPUT";
  static inline const std::string UNIT_ERROR = "UNIT_ERROR";
  static inline const std::string GAME_FRAME_ERROR = "GAME_FRAME_ERROR";
  static inline const std::string TRANSITION = "TRANSITION";

  GameEvent() = default;
  explicit GameEvent(std::string type, std::shared_ptr<GameEventParameter> params = nullptr, bool bubbles = false,
                     bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), params(std::move(params)) {}

  std::shared_ptr<runtime::Event> clone() const override {
    return std::make_shared<GameEvent>(type(), params, bubbles(), cancelable());
  }
  std::string toString() const override;

  // The record of the event, typed by its own `type`; may be null.
  std::shared_ptr<GameEventParameter> params;

  // The record as the given kind, or null when it is of another kind.
  template <class P>
  std::shared_ptr<P> paramsAs() const {
    return std::dynamic_pointer_cast<P>(params);
  }
};

using GameEventPtr = std::shared_ptr<GameEvent>;

}  // namespace game_engine::events
