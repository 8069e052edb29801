#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Function.h"
#include "runtime/events/Event.h"
#include "runtime/events/FrameTicker.h"

namespace runtime {

// DOM-like listeners with capture flag, priority and weak flag. A listener added or removed
// while an event is being dispatched does not change that dispatch. Display nodes extend it
// with the capture and bubble path; frame-tick listeners also join the frame-tick broadcast.
class EventDispatcher : public Object {
  RT_OBJECT(EventDispatcher, Object)

  EventDispatcher() = default;
  ~EventDispatcher() override;

  // Adding the same listener (same function, same capture flag) twice keeps the first one.
  void addEventListener(const std::string& type, const FunctionPtr& listener, bool use_capture = false,
                        int priority = 0, bool use_weak_reference = false);
  void removeEventListener(const std::string& type, const FunctionPtr& listener, bool use_capture = false);
  bool hasEventListener(const std::string& type) const;
  // Whether a dispatch of this type would reach a listener here or on an ancestor.
  bool willTrigger(const std::string& type) const;
  // Returns false when a listener prevented the default action.
  bool dispatchEvent(const EventPtr& event);

  // The nodes an event passes through above this one, nearest first (none for plain dispatchers).
  virtual std::vector<EventDispatcher*> propagationPath() const { return {}; }

 protected:
  struct Listener {
    std::shared_ptr<Function> strong;
    std::weak_ptr<Function> weak;
    bool capture = false;
    int priority = 0;
    uint64_t order = 0;
    FunctionPtr get() const { return strong ? strong : weak.lock(); }
  };
  using ListenerList = std::vector<Listener>;

 private:
  friend class FrameTicker;
  // Calls the listeners of one node for one phase from a snapshot.
  static void invoke(EventDispatcher& node, const EventPtr& event, const ListenerList& snapshot, bool capture_phase);
  ListenerList snapshot(const std::string& type) const;

  std::map<std::string, ListenerList> listeners_;
  // Set once the frame ticker holds a hook of this node, so its end takes the hook along.
  bool has_tick_hooks_ = false;
};

}  // namespace runtime
