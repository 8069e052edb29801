#pragma once

#include <algorithm>
#include <cstdint>

namespace game_engine::entity {

class Entity;

// What an entity's frame-tick hook reads on every tick, kept in a pool beside the other
// entities' so that a tick with nothing to do reads no entity. The entity keeps it current.
struct EntityTick {
  Entity* entity = nullptr;
  // Frame ticks handled since awareness was last switched on.
  uint32_t frame_counter = 0;
  // The frame the frame-change check saw last, and the clip's current frame.
  uint32_t old_frame = 0;
  uint32_t shown_frame = 1;
  // Whether a delayed call may be due, and the earliest tick (counter value) it can be due at.
  bool delayed_due = false;
  uint64_t next_due = 0;

  // A delayed call was registered for this tick.
  void noteDue(uint64_t tick) {
    next_due = delayed_due ? std::min(next_due, tick) : tick;
    delayed_due = true;
  }

  static EntityTick* acquire(Entity* entity);
  static void release(EntityTick* tick);
};

}  // namespace game_engine::entity
