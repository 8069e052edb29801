#pragma once

#include <cstddef>
#include <memory>

namespace runtime {

class EventDispatcher;
class Function;

// The frame tick: one broadcast of ENTER_FRAME to every frame-tick listener, on the stage or
// not: higher priority first, equal priorities in the order the listeners were added. A
// listener that stops the tick's immediate propagation keeps it from the later listeners of its
// own node for that tick (other nodes still hear it), as a node's own dispatch would. A
// listener added during the broadcast hears the next one.
//
// Engine code that ticks many objects joins the broadcast with hooks instead: a plain call with
// a context pointer and no event, placed and stopped by the same rules as its node's listeners.
class FrameTicker {
 public:
  struct Hook {
    void (*call)(void* context) = nullptr;
    void* context = nullptr;
    bool operator==(const Hook&) const = default;
  };

  static void broadcast();
  static std::size_t listenerCount();

  // The hook is heard as a listener of `owner` added now would be; it must stay callable until
  // it is removed or its owner ends.
  static void addHook(EventDispatcher* owner, Hook hook, int priority = 0);
  static void removeHook(EventDispatcher* owner, Hook hook);

 private:
  friend class EventDispatcher;
  static void added(EventDispatcher* owner, const std::shared_ptr<Function>& listener, bool weak, int priority);
  static void removed(EventDispatcher* owner, const std::shared_ptr<Function>& listener);
  static void ownerGone(EventDispatcher* owner);
};

}  // namespace runtime
