/*
 * Delivers events to listeners in two ways. `dispatchEvent` takes an event from the outermost
 * ancestor down to the target and, if it bubbles, back up, using listener lists copied before the
 * first call. Frame-tick listeners are also entered in one global table, which
 * `FrameTicker::broadcast` walks without any path. That table marks entries dead instead of
 * erasing them and puts off inserts in the middle, so listeners may change it while a broadcast
 * runs. The global state has no lock, so calls belong on one thread.
 */
#include "runtime/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

namespace runtime {

RT_REGISTER(EventDispatcher, "runtime.events")

namespace {
uint64_t next_listener_order = 0;
}

EventDispatcher::~EventDispatcher() {
  // Empty lists are erased from `listeners_`, so a key still present means the tick table may hold
  // entries for this address.
  if (listeners_.count(Event::ENTER_FRAME)) FrameTicker::ownerGone(this);
}

void EventDispatcher::addEventListener(const std::string& type, const FunctionPtr& listener, bool use_capture,
                                       int priority, bool use_weak_reference) {
  if (!listener) return;
  ListenerList& list = listeners_[type];
  for (const Listener& l : list) {
    FunctionPtr f = l.get();
    if (f && l.capture == use_capture && f->sameAs(*listener)) return;
  }
  Listener entry;
  if (use_weak_reference) entry.weak = listener;
  else entry.strong = listener;
  entry.capture = use_capture;
  entry.priority = priority;
  entry.order = next_listener_order++;
  // The first entry with a lower priority marks the spot, so equals keep the order they were
  // added: among priorities 5, 3, 0 a new 3 goes before the 0.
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
  if (list.empty()) listeners_.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return false;
  for (const Listener& l : it->second) {
    // A weak entry outlasts its function, so a list with entries may still have nothing to call.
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
  if (auto self = weak_from_this().lock()) keep_alive.push_back(self);
  for (EventDispatcher* n : path) {
    if (auto p = n->weak_from_this().lock()) keep_alive.push_back(p);
  }
  std::vector<ListenerList> snapshots;
  snapshots.reserve(path.size());
  for (EventDispatcher* n : path) snapshots.push_back(n->snapshot(event->type()));
  ListenerList own = snapshot(event->type());

  event->target_ = this;
  // Clears stops left by an earlier dispatch of the same event object.
  event->stop_propagation_ = event->stop_immediate_ = false;

  event->phase_ = Event::Phase::Capturing;
  // The path is nearest first, so counting down starts at the outermost node. The test reads `i`
  // before decrementing it: three nodes give 2, 1, 0 and an empty path gives none.
  for (std::size_t i = path.size(); i-- > 0 && !event->stop_propagation_;) invoke(*path[i], event, snapshots[i], true);

  if (!event->stop_propagation_) {
    event->phase_ = Event::Phase::AtTarget;
    // Only non-capture listeners run on the target; its capture ones are heard when an event
    // passes through to a descendant.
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

// ---- frame tick broadcast ----

namespace {

// One frame-tick listener. Entries are only appended (their indices stay valid until the next
// compaction); `order` lists them in the order they are heard.
struct TickEntry {
  EventDispatcher* owner;
  std::weak_ptr<Object> owner_alive;
  std::shared_ptr<Function> strong;
  std::weak_ptr<Function> weak;
  int priority = 0;
  bool alive = true;
  // The broadcast in which the owner stopped the tick: the entry is skipped for that one.
  uint64_t stopped_in = 0;
  FunctionPtr get() const { return strong ? strong : weak.lock(); }
};

struct TickState {
  std::vector<TickEntry> entries;
  // Indices into `entries`: higher priority first, equal priorities in the order added.
  std::vector<std::size_t> order;
  // Added during a broadcast ahead of its end: placed in `order` once the broadcast is over,
  // so that nothing already placed moves under the running loop.
  std::vector<std::size_t> waiting;
  std::unordered_map<EventDispatcher*, std::vector<std::size_t>> by_owner;
  std::size_t dead = 0;
  bool broadcasting = false;
  uint64_t broadcasts = 0;

  void place(std::size_t i) {
    const int priority = entries[i].priority;
    // `order` runs from high to low, so its last entry has the lowest priority. Appending is
    // allowed during a broadcast because the loop took its count beforehand.
    if (order.empty() || entries[order.back()].priority >= priority) {
      order.push_back(i);  // the common case: no priorities, heard last
      return;
    }
    if (broadcasting) {
      waiting.push_back(i);
      return;
    }
    auto pos = std::upper_bound(order.begin(), order.end(), priority,
                                [this](int p, std::size_t at) { return p > entries[at].priority; });
    order.insert(pos, i);
  }
  void placeWaiting() {
    for (std::size_t i : waiting) place(i);
    waiting.clear();
  }
  // Keeps the live entries, stored in the order they are heard.
  void compact() {
    std::vector<TickEntry> kept;
    kept.reserve(entries.size() - dead);
    // Walks `order`, so an index still in `waiting` would be lost; `broadcast` empties that list
    // first.
    for (std::size_t i : order) {
      if (entries[i].alive) kept.push_back(std::move(entries[i]));
    }
    entries = std::move(kept);
    order.resize(entries.size());
    by_owner.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      order[i] = i;
      by_owner[entries[i].owner].push_back(i);
    }
    dead = 0;
  }
  // Leaves the entry and its index in place, so the indices of a running loop stay valid, but
  // releases the function at once. A second call is ignored, which keeps `dead` exact.
  void kill(std::size_t i) {
    if (!entries[i].alive) return;
    entries[i].alive = false;
    entries[i].strong.reset();
    ++dead;
  }
  // The owner's remaining listeners do not hear the running broadcast.
  void stopOwner(EventDispatcher* owner) {
    auto it = by_owner.find(owner);
    if (it == by_owner.end()) return;
    // The mark holds the number of the running broadcast, so it lapses by itself at the next one.
    // Numbers start at 1, so the initial 0 never matches.
    for (std::size_t i : it->second) entries[i].stopped_in = broadcasts;
  }
};

TickState& ticks() {
  static TickState s;
  return s;
}

}  // namespace

void FrameTicker::added(EventDispatcher* owner, const FunctionPtr& listener, bool weak, int priority) {
  TickState& s = ticks();
  // An owner not yet held by a `shared_ptr` gives an empty `owner_alive`, and `broadcast` skips
  // such an entry.
  TickEntry e{owner, owner->weak_from_this(), weak ? nullptr : listener, listener, priority};
  const std::size_t i = s.entries.size();
  s.by_owner[owner].push_back(i);
  s.entries.push_back(std::move(e));
  s.place(i);
}

void FrameTicker::removed(EventDispatcher* owner, const FunctionPtr& listener) {
  TickState& s = ticks();
  auto it = s.by_owner.find(owner);
  if (it == s.by_owner.end()) return;
  auto& indices = it->second;
  for (auto i = indices.begin(); i != indices.end(); ++i) {
    TickEntry& e = s.entries[*i];
    FunctionPtr f = e.get();
    if (e.alive && (!f || f->sameAs(*listener))) {
      s.kill(*i);
      indices.erase(i);
      break;
    }
  }
  if (indices.empty()) s.by_owner.erase(it);
}

void FrameTicker::ownerGone(EventDispatcher* owner) {
  TickState& s = ticks();
  auto it = s.by_owner.find(owner);
  if (it == s.by_owner.end()) return;
  for (std::size_t i : it->second) s.kill(i);
  // The key must go with the owner, because a later dispatcher could get the same address.
  s.by_owner.erase(it);
}

void FrameTicker::broadcast() {
  TickState& s = ticks();
  s.broadcasting = true;
  const uint64_t now = ++s.broadcasts;
  auto event = std::make_shared<Event>(Event::ENTER_FRAME);
  // One argument list for the whole broadcast: a tick must not allocate per listener.
  const ValueList args{Value(event)};
  // Entries appended during the loop lie beyond this count and wait for the next tick.
  const std::size_t count = s.order.size();
  for (std::size_t k = 0; k < count; ++k) {
    // Entries are reached by index each time, since a listener that adds another may make the
    // vectors reallocate.
    const std::size_t i = s.order[k];
    if (!s.entries[i].alive || s.entries[i].stopped_in == now) continue;
    // The two local pointers keep the node and the function alive through the call, even if the
    // listener removes itself or drops the node.
    ObjectPtr owner = s.entries[i].owner_alive.lock();
    FunctionPtr f = s.entries[i].get();
    if (!owner || !f) continue;
    EventDispatcher* node = s.entries[i].owner;
    event->target_ = event->current_target_ = node;
    event->phase_ = Event::Phase::AtTarget;
    // The event object is shared, so a stop made on one node must not carry over to the next.
    event->stop_propagation_ = event->stop_immediate_ = false;
    f->call(args);
    if (event->stop_immediate_) s.stopOwner(node);
  }
  s.broadcasting = false;
  // `broadcasting` must be false by now, or `place` could append to `waiting` while it is being
  // walked.
  s.placeWaiting();
  // Compaction renumbers the entries, so it has to stay outside the loop. 65 dead out of 129
  // qualifies, 65 out of 130 does not.
  if (s.dead > 64 && s.dead * 2 > s.entries.size()) s.compact();
}

std::size_t FrameTicker::listenerCount() { return ticks().entries.size() - ticks().dead; }

}  // namespace runtime
