/*
 * Defines the object that travels through a dispatch: a type and two flags fixed at construction,
 * plus routing state. `EventDispatcher` and `FrameTicker`, as friends, write the phase, the
 * targets and the stop flags. Listeners read the routing state through the getters and ask for a
 * stop through the public methods. The flags are checked between calls, so a stop takes effect
 * once the running listener returns.
 */
#pragma once

#include <memory>
#include <string>

#include "runtime/core/Class.h"

namespace runtime {

class EventDispatcher;

// A display-tree event. Program-defined events subclass it.
class Event : public Object {
  RT_OBJECT(Event, Object)

  enum class Phase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

  // Built-in event types.
  static inline const std::string ENTER_FRAME = "enterFrame";
  static inline const std::string ADDED = "added";
  static inline const std::string REMOVED = "removed";
  static inline const std::string ADDED_TO_STAGE = "addedToStage";
  static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
  static inline const std::string MOUSE_LEAVE = "mouseLeave";
  static inline const std::string COMPLETE = "complete";
  static inline const std::string SOUND_COMPLETE = "soundComplete";
  static inline const std::string RESIZE = "resize";

  Event() = default;
  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  Phase eventPhase() const { return phase_; }
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return current_target_; }

  void stopPropagation() { stop_propagation_ = true; }
  // Sets the plain stop flag too, since `dispatchEvent` tests only that one between nodes.
  void stopImmediatePropagation() { stop_propagation_ = stop_immediate_ = true; }
  // Does nothing on an event that is not cancelable, so `dispatchEvent` still returns true for it.
  void preventDefault() { if (cancelable_) default_prevented_ = true; }
  bool isDefaultPrevented() const { return default_prevented_; }

  // A fresh copy with the same type and flags (subclasses copy their own fields).
  virtual std::shared_ptr<Event> clone() const { return std::make_shared<Event>(type_, bubbles_, cancelable_); }
  std::string toString() const override { return "[Event type=\"" + type_ + "\"]"; }

 private:
  friend class EventDispatcher;
  friend class FrameTicker;
  std::string type_;
  bool bubbles_ = false;
  bool cancelable_ = false;
  Phase phase_ = Phase::None;
  // Not an owner: `dispatchEvent` holds the nodes alive itself while the event travels.
  EventDispatcher* target_ = nullptr;
  EventDispatcher* current_target_ = nullptr;
  bool stop_propagation_ = false;
  bool stop_immediate_ = false;
  bool default_prevented_ = false;
};

using EventPtr = std::shared_ptr<Event>;

}  // namespace runtime
