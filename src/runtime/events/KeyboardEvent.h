/*
 * Adds key code, character code and shift state to an event; the full constructor makes it bubble
 * but not cancelable.
 */
#pragma once

#include <cstdint>

#include "runtime/events/Event.h"

namespace runtime {

class KeyboardEvent : public Event {
  RT_OBJECT(KeyboardEvent, Event)

  static inline const std::string KEY_DOWN = "keyDown";
  static inline const std::string KEY_UP = "keyUp";

  KeyboardEvent() = default;
  KeyboardEvent(std::string type, uint32_t key_code, uint32_t char_code, bool shift)
      : Event(std::move(type), true), keyCode(key_code), charCode(char_code), shiftKey(shift) {}

  // Rebuilds the event from its fields, so targets, phase and stop flags start afresh in the copy.
  std::shared_ptr<Event> clone() const override {
    return std::make_shared<KeyboardEvent>(type(), keyCode, charCode, shiftKey);
  }

  uint32_t keyCode = 0;
  uint32_t charCode = 0;
  bool shiftKey = false;
};

}  // namespace runtime
