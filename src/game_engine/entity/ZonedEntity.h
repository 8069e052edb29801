#pragma once

#include <memory>

#include "game_engine/entity/Entity.h"
#include "game_engine/events/ChildEvent.h"

namespace game_engine::entity {

// An entity that names a zone of the screen and answers the zone queries of its descendants.
// It does not stop a query, so every zoned ancestor answers in turn, the nearest first.
class ZonedEntity : public Entity {
  RT_OBJECT(ZonedEntity, Entity)

  ZonedEntity() = default;
  void construct() override;

  const runtime::Value& zone() const { return game_zone; }

 protected:
  // Null until a subclass names its zone.
  runtime::Value game_zone = runtime::Value::null();

 private:
  void onChild(std::shared_ptr<events::ChildEvent> event);
  // Held here: the listener is attached weakly.
  runtime::FunctionPtr child_listener_;
};

}  // namespace game_engine::entity
