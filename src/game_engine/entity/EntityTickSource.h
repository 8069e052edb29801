#pragma once

#include <memory>

#include "game_engine/timing/TickSource.h"

namespace game_engine::entity {

class Entity;

// An entity's frame ticks for its timers: heard through the entity's scoped listeners, so they
// stop when the entity is destroyed; held weakly, so a timer never keeps its entity.
class EntityTickSource : public timing::TickSource {
 public:
  explicit EntityTickSource(Entity& entity);

  double frameRate() const override;
  void startTicks(const runtime::FunctionPtr& tick) override;
  void stopTicks(const runtime::FunctionPtr& tick) override;
  bool hearsTicks(const runtime::FunctionPtr& tick) const override;

 private:
  std::weak_ptr<Entity> entity_;
};

}  // namespace game_engine::entity
