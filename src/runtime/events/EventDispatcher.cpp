/*
 * Keeps listeners per event type in priority order and runs a dispatch in three steps: capture
 * from the farthest ancestor down, the target itself, then bubbling back up. The lists are copied
 * before the first call, so listeners may change them freely. Frame-tick listeners are also
 * mirrored in FrameTicker, which has to be told of each one added or removed and of the owner's
 * end.
 */
#include "runtime/events/EventDispatcher.h"

#include <algorithm>

namespace runtime {

RT_REGISTER(EventDispatcher, "runtime.events")

namespace {
uint64_t next_listener_order = 0;
}

EventDispatcher::~EventDispatcher() {
  // The ticker finds entries by this raw pointer, so they must go before the address can be
  // reused.
  if (has_tick_hooks_ || listeners_.count(Event::ENTER_FRAME)) FrameTicker::ownerGone(this);
}

void EventDispatcher::addEventListener(const std::string& type, const FunctionPtr& listener, bool use_capture,
                                       int priority, bool use_weak_reference) {
  if (!listener) return;
  ListenerList& list = listeners_[type];
  for (const Listener& l : list) {
    FunctionPtr f = l.get();
    // A weak listener whose function is gone matches nothing here, so it does not block a new one.
    if (f && l.capture == use_capture && f->sameAs(*listener)) return;
  }
  Listener entry;
  if (use_weak_reference) entry.weak = listener;
  else entry.strong = listener;
  entry.capture = use_capture;
  entry.priority = priority;
  entry.order = next_listener_order++;
  // Inserts before the first lower priority, so equals stay in the order added: adding 5 to 5, 5,
  // 0 gives 5, 5, 5, 0.
  auto pos = std::find_if(list.begin(), list.end(), [&](const Listener& l) { return l.priority < priority; });
  list.insert(pos, std::move(entry));
  if (type == Event::ENTER_FRAME) FrameTicker::added(this, listener, use_weak_reference, priority);
}

void EventDispatcher::removeEventListener(const std::string& type, const FunctionPtr& listener, bool use_capture) {
  if (!listener) return;
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  ListenerList& list = it->second;
  for (auto l = list.begin(); l != list.end(); ++l) {
    FunctionPtr f = l->get();
    if (l->capture == use_capture && f && f->sameAs(*listener)) {
      list.erase(l);
      if (type == Event::ENTER_FRAME) FrameTicker::removed(this, listener);
      break;
    }
  }
  // An empty list is dropped, so the destructor's count finds the type only while an entry
  // remains.
  if (list.empty()) listeners_.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return false;
  for (const Listener& l : it->second) {
    // An expired weak listener stays in the list but does not count.
    if (l.get()) return true;
  }
  return false;
}

bool EventDispatcher::willTrigger(const std::string& type) const {
  if (hasEventListener(type)) return true;
  for (EventDispatcher* node : propagationPath()) {
    if (node->hasEventListener(type)) return true;
  }
  return false;
}

EventDispatcher::ListenerList EventDispatcher::snapshot(const std::string& type) const {
  auto it = listeners_.find(type);
  return it == listeners_.end() ? ListenerList{} : it->second;
}

void EventDispatcher::invoke(EventDispatcher& node, const EventPtr& event, const ListenerList& snapshot,
                             bool capture_phase) {
  event->current_target_ = &node;
  for (const Listener& l : snapshot) {
    if (l.capture != capture_phase) continue;
    // Holds the function for the length of the call, and skips a weak one that expired since the
    // snapshot.
    FunctionPtr f = l.get();
    if (!f) continue;
    f->call({Value(event)});
    if (event->stop_immediate_) return;
  }
}

bool EventDispatcher::dispatchEvent(const EventPtr& event) {
  if (!event) return false;
  // Keep every node of the path alive for the whole dispatch.
  std::vector<EventDispatcher*> path = propagationPath();
  std::vector<ObjectPtr> keep_alive;
  keep_alive.reserve(path.size() + 1);
  // The lock yields nothing for an object no shared_ptr owns; its caller must keep it alive.
  if (auto self = weak_from_this().lock()) keep_alive.push_back(self);
  for (EventDispatcher* n : path) {
    if (auto p = n->weak_from_this().lock()) keep_alive.push_back(p);
  }
  std::vector<ListenerList> snapshots;
  snapshots.reserve(path.size());
  for (EventDispatcher* n : path) snapshots.push_back(n->snapshot(event->type()));
  ListenerList own = snapshot(event->type());

  event->target_ = this;
  // Cleared so that an event stopped in an earlier dispatch can be sent again.
  event->stop_propagation_ = event->stop_immediate_ = false;

  event->phase_ = Event::Phase::Capturing;
  // The path is nearest first, so it is walked backwards: with three nodes, indices 2, 1, 0.
  for (std::size_t i = path.size(); i-- > 0 && !event->stop_propagation_;) invoke(*path[i], event, snapshots[i], true);

  if (!event->stop_propagation_) {
    event->phase_ = Event::Phase::AtTarget;
    invoke(*this, event, own, false);
  }

  if (event->bubbles()) {
    event->phase_ = Event::Phase::Bubbling;
    for (std::size_t i = 0; i < path.size() && !event->stop_propagation_; ++i) invoke(*path[i], event, snapshots[i], false);
  }
  event->phase_ = Event::Phase::None;
  event->current_target_ = nullptr;
  return !event->isDefaultPrevented();
}

}  // namespace runtime
