#include "game_engine/entity/EntityTick.h"

#include "runtime/core/SlotPool.h"

namespace game_engine::entity {

namespace {
// Never destroyed: entities held by statics may end after everything else.
runtime::SlotPool<EntityTick>& pool() {
  static auto* p = new runtime::SlotPool<EntityTick>;
  return *p;
}
}  // namespace

EntityTick* EntityTick::acquire(Entity* entity) {
  EntityTick* tick = pool().acquire();
  tick->entity = entity;
  return tick;
}

void EntityTick::release(EntityTick* tick) { pool().release(tick); }

}  // namespace game_engine::entity
