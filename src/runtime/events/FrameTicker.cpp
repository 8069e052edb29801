#include "runtime/events/FrameTicker.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/core/Player.h"

namespace runtime {

namespace {

// What the broadcast reads of every entry: 24 bytes, so that a walk over hooks reads little
// more than the hooks. The rest of an entry (owner, priority, listener) lies in parallel arrays
// read only when an entry is placed, matched or is a listener. Entries are only appended (their
// indices stay valid until the next compaction).
struct TickEntry {
  static constexpr uint64_t kDead = UINT64_MAX;
  FrameTicker::Hook hook;  // no call: a listener, held in `listeners` at the same index
  // The broadcast in which the owner stopped the tick (the entry is skipped for that one), or
  // kDead once the entry is removed.
  uint64_t stopped_in = 0;
  bool alive() const { return stopped_in != kDead; }
};

struct EntryPlace {
  EventDispatcher* owner = nullptr;
  int priority = 0;
};

// A listener entry's function and the owner it keeps alive while it is called.
struct ListenerHold {
  std::weak_ptr<Object> owner_alive;
  std::shared_ptr<Function> strong;
  std::weak_ptr<Function> weak;
  FunctionPtr get() const { return strong ? strong : weak.lock(); }
};

struct TickState {
  std::vector<TickEntry> entries;
  std::vector<EntryPlace> places;
  std::vector<ListenerHold> listeners;
  // While true, `entries` are stored in the order they are heard (the common case: priorities
  // only ever decrease, as with none) and `order` is unused; an entry placed ahead of the last
  // one switches to `order` until the next compaction.
  bool stored_in_order = true;
  // Indices into `entries`: higher priority first, equal priorities in the order added.
  std::vector<std::size_t> order;
  // The priority of the entry placed last in the order heard, while there is one.
  bool has_last = false;
  int last_priority = 0;
  // Added during a broadcast ahead of its end: placed in the order once the broadcast is over,
  // so that nothing already placed moves under the running loop.
  std::vector<std::size_t> waiting;
  std::unordered_map<EventDispatcher*, std::vector<std::size_t>> by_owner;
  std::size_t dead = 0;
  bool broadcasting = false;
  uint64_t broadcasts = 0;
  // The event and argument list of every broadcast; made afresh only when a listener kept them.
  std::shared_ptr<Event> event;
  ValueList args;

  void append(TickEntry entry, EntryPlace where, ListenerHold hold) {
    const std::size_t i = entries.size();
    by_owner[where.owner].push_back(i);
    entries.push_back(entry);
    places.push_back(where);
    listeners.push_back(std::move(hold));
    place(i);
  }
  void placeLast(std::size_t i) {
    if (!stored_in_order) order.push_back(i);
    has_last = true;
    last_priority = places[i].priority;
  }
  void place(std::size_t i) {
    const int priority = places[i].priority;
    if (!has_last || last_priority >= priority) {
      placeLast(i);  // the common case: no priorities, heard last
      return;
    }
    if (broadcasting) {
      waiting.push_back(i);
      // A tick run from inside this one hears what is placed, not what waits. The running walk
      // is unaffected: everything it walks lies ahead of what was added since it began.
      if (stored_in_order) storeOrderApart(entries.size());
      return;
    }
    if (stored_in_order) storeOrderApart(i);
    auto pos = std::upper_bound(order.begin(), order.end(), priority,
                                [this](int p, std::size_t at) { return p > places[at].priority; });
    order.insert(pos, i);
  }
  // Leaves the stored order: the first `placed` entries, but those still waiting, are in the
  // order heard.
  void storeOrderApart(std::size_t placed) {
    std::vector<bool> is_waiting(placed, false);
    for (std::size_t i : waiting) is_waiting[i] = true;
    order.clear();
    for (std::size_t i = 0; i < placed; ++i) {
      if (!is_waiting[i]) order.push_back(i);
    }
    stored_in_order = false;
  }
  // Every waiting entry was added ahead of the last one placed: none goes last.
  void placeWaiting() {
    if (waiting.empty()) return;
    if (stored_in_order) storeOrderApart(entries.size());
    for (std::size_t i : waiting) place(i);
    waiting.clear();
  }
  template <class Visit>
  void forEachInOrder(Visit visit) {
    if (stored_in_order) {
      for (std::size_t i = 0; i < entries.size(); ++i) visit(i);
    } else {
      for (std::size_t i : order) visit(i);
    }
  }
  // Keeps the live entries, stored in the order they are heard.
  void compact() {
    std::vector<TickEntry> kept;
    std::vector<EntryPlace> kept_places;
    std::vector<ListenerHold> kept_listeners;
    kept.reserve(entries.size() - dead);
    kept_places.reserve(entries.size() - dead);
    kept_listeners.reserve(entries.size() - dead);
    forEachInOrder([&](std::size_t i) {
      if (!entries[i].alive()) return;
      kept.push_back(entries[i]);
      kept_places.push_back(places[i]);
      kept_listeners.push_back(std::move(listeners[i]));
    });
    entries = std::move(kept);
    places = std::move(kept_places);
    listeners = std::move(kept_listeners);
    stored_in_order = true;
    order.clear();
    order.shrink_to_fit();
    by_owner.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) by_owner[places[i].owner].push_back(i);
    has_last = !entries.empty();
    last_priority = has_last ? places.back().priority : 0;
    dead = 0;
  }
  void kill(std::size_t i) {
    if (!entries[i].alive()) return;
    entries[i].stopped_in = TickEntry::kDead;
    listeners[i] = {};
    ++dead;
  }
  // Kills the first live entry of the owner that `matches`, and every entry on the way whose
  // listener is gone (it can never be heard again, and must not be taken for the one asked for).
  template <class Matches>
  void killFirst(EventDispatcher* owner, Matches matches) {
    auto it = by_owner.find(owner);
    if (it == by_owner.end()) return;
    auto& indices = it->second;
    for (auto i = indices.begin(); i != indices.end();) {
      const std::size_t at = *i;
      if (!entries[at].alive()) {
        i = indices.erase(i);
        continue;
      }
      const bool hook = entries[at].hook.call != nullptr;
      FunctionPtr f = hook ? nullptr : listeners[at].get();
      const bool gone = !hook && !f;
      const bool found = !gone && matches(entries[at], f);
      if (!gone && !found) {
        ++i;
        continue;
      }
      kill(at);
      i = indices.erase(i);
      if (found) break;
    }
    if (indices.empty()) by_owner.erase(it);
  }
  // The owner's remaining listeners do not hear the running broadcast.
  void stopOwner(EventDispatcher* owner, uint64_t broadcast) {
    auto it = by_owner.find(owner);
    if (it == by_owner.end()) return;
    for (std::size_t i : it->second) {
      if (entries[i].alive()) entries[i].stopped_in = broadcast;
    }
  }
  Event& freshEvent() {
    // Held here and in `args`: any other holder is a listener that kept the event.
    if (!event || event.use_count() > 2 || args.size() != 1) {
      event = std::make_shared<Event>(Event::ENTER_FRAME);
      args.assign(1, Value(event));
    }
    return *event;
  }
};

// The run's listeners: a node that outlives its run (a reload replaced it) finds none of its own.
TickState& ticks() { return Player::current().attached<TickState>(); }

}  // namespace

void FrameTicker::added(EventDispatcher* owner, const FunctionPtr& listener, bool weak, int priority) {
  ticks().append(TickEntry{}, EntryPlace{owner, priority},
                 ListenerHold{owner->weak_from_this(), weak ? nullptr : listener, listener});
}

void FrameTicker::removed(EventDispatcher* owner, const FunctionPtr& listener) {
  ticks().killFirst(owner, [&](const TickEntry& e, const FunctionPtr& f) { return f && f->sameAs(*listener); });
}

void FrameTicker::addHook(EventDispatcher* owner, Hook hook, int priority) {
  if (!owner || !hook.call) return;
  owner->has_tick_hooks_ = true;
  ticks().append(TickEntry{hook}, EntryPlace{owner, priority}, {});
}

void FrameTicker::removeHook(EventDispatcher* owner, Hook hook) {
  ticks().killFirst(owner, [&](const TickEntry& e, const FunctionPtr&) { return e.hook == hook; });
}

void FrameTicker::ownerGone(EventDispatcher* owner) {
  TickState& s = ticks();
  auto it = s.by_owner.find(owner);
  if (it == s.by_owner.end()) return;
  for (std::size_t i : it->second) s.kill(i);
  s.by_owner.erase(it);
}

void FrameTicker::broadcast() {
  TickState& s = ticks();
  // A tick run from inside a listener gets an event of its own and leaves the outer walk running.
  const bool nested = s.broadcasting;
  s.broadcasting = true;
  const uint64_t now = ++s.broadcasts;
  std::shared_ptr<Event> own_event;
  ValueList own_args;
  if (nested) {
    own_event = std::make_shared<Event>(Event::ENTER_FRAME);
    own_args.assign(1, Value(own_event));
  }
  Event& event = nested ? *own_event : s.freshEvent();
  const ValueList& args = nested ? own_args : s.args;
  // Entry `i`'s part of this broadcast. By index every time: a call may append entries and
  // move the storage.
  auto hear = [&s, now, &event, &args](std::size_t i) {
    const TickEntry& entry = s.entries[i];
    if (entry.stopped_in == now || !entry.alive()) return;
    if (const Hook hook = entry.hook; hook.call) {
      hook.call(hook.context);
      return;
    }
    ObjectPtr owner = s.listeners[i].owner_alive.lock();
    FunctionPtr f = s.listeners[i].get();
    if (!owner || !f) return;
    EventDispatcher* node = s.places[i].owner;
    event.target_ = event.current_target_ = node;
    event.phase_ = Event::Phase::AtTarget;
    event.stop_propagation_ = event.stop_immediate_ = false;
    f->call(args);
    if (event.stop_immediate_) s.stopOwner(node, now);
  };
  const std::size_t count = s.entries.size();
  if (s.stored_in_order) {
    for (std::size_t i = 0; i < count; ++i) hear(i);
  } else {
    const std::size_t placed = s.order.size();
    for (std::size_t k = 0; k < placed; ++k) hear(s.order[k]);
  }
  if (nested) return;
  s.broadcasting = false;
  s.placeWaiting();
  if (s.dead > 64 && s.dead * 2 > s.entries.size()) s.compact();
}

std::size_t FrameTicker::listenerCount() { return ticks().entries.size() - ticks().dead; }

}  // namespace runtime
