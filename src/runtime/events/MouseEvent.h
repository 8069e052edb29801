/*
 * Carries the pointer's stage and local positions with the button and shift state. The constructor
 * takes only the type, the bubbling flag and the stage position, so a sender fills in the rest
 * afterwards. Events bubble unless the caller passes false, and they are not cancelable.
 */
#pragma once

#include "runtime/events/Event.h"

namespace runtime {

// Pointer events. Over/out bubble; roll-over/roll-out do not.
class MouseEvent : public Event {
  RT_OBJECT(MouseEvent, Event)

  static inline const std::string MOUSE_DOWN = "mouseDown";
  static inline const std::string MOUSE_UP = "mouseUp";
  static inline const std::string CLICK = "click";
  static inline const std::string MOUSE_MOVE = "mouseMove";
  static inline const std::string MOUSE_OVER = "mouseOver";
  static inline const std::string MOUSE_OUT = "mouseOut";
  static inline const std::string ROLL_OVER = "rollOver";
  static inline const std::string ROLL_OUT = "rollOut";

  MouseEvent() = default;
  MouseEvent(std::string type, bool bubbles = true, double stage_x = 0, double stage_y = 0)
      : Event(std::move(type), bubbles), stageX(stage_x), stageY(stage_y) {}

  std::shared_ptr<Event> clone() const override {
    // Fields the constructor does not take are copied by hand below; a new field needs a line
    // there too.
    auto e = std::make_shared<MouseEvent>(type(), bubbles(), stageX, stageY);
    e->localX = localX;
    e->localY = localY;
    e->buttonDown = buttonDown;
    e->shiftKey = shiftKey;
    return e;
  }

  double stageX = 0;
  double stageY = 0;
  // Position in the current target's coordinates, set as the event travels.
  double localX = 0;
  double localY = 0;
  bool buttonDown = false;
  bool shiftKey = false;
};

}  // namespace runtime
