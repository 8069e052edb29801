#pragma once

#include <memory>

#include "game_engine/events/AnimationEventParam.h"
#include "runtime/display/Clip.h"
#include "runtime/events/Event.h"

namespace game_engine::events {

// What an authored timeline announces: "done" on its last frame, "info" with a short text.
class AnimationEvent : public runtime::Event {
  RT_OBJECT(AnimationEvent, runtime::Event)

  static inline const std::string ANIMATION_DONE = "EVENT_ANIMATION_DONE";
  static inline const std::string ANIMATION_INFO = "EVENT_ANIMATION_INFO";

  AnimationEvent() = default;
  explicit AnimationEvent(std::string type, std::shared_ptr<AnimationEventParam> params = nullptr, bool bubbles = true,
                          bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), params(std::move(params)) {}

  std::shared_ptr<runtime::Event> clone() const override {
    return std::make_shared<AnimationEvent>(type(), params, bubbles(), cancelable());
  }

  std::shared_ptr<AnimationEventParam> params;

  // Sends "done" / "info" from a clip (bubbling); the timeline's announce actions use these.
  static void announceDone(runtime::Clip& clip);
  static void announceInfo(runtime::Clip& clip, const std::string& info);
};

}  // namespace game_engine::events
