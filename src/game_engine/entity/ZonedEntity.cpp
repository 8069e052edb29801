/*
 * Answers zone queries through the callback that each query carries, using a listener attached
 * during construction.
 */
#include "game_engine/entity/ZonedEntity.h"

namespace game_engine::entity {

using events::ChildEvent;
using events::ChildEventParam;

RT_REGISTER(ZonedEntity, "game_engine.entity")

void ZonedEntity::construct() {
  Entity::construct();
  child_listener_ = runtime::fn(this, &ZonedEntity::onChild);
  addEventListener(ChildEvent::CHILD, child_listener_, false, 0, true);
}

void ZonedEntity::onChild(std::shared_ptr<ChildEvent> event) {
  // Other types, answers included, are ignored, as are events without params.
  if (!event || !event->params || event->params->type != ChildEventParam::TYPE_QUERY) return;
  auto answer = std::make_shared<ChildEventParam>(ChildEventParam::TYPE_ANSWER);
  // The zone is read at query time, and a null zone is still sent as an answer.
  answer->zone = game_zone;
  if (event->params->call_back) event->params->call_back->call({runtime::Value(answer)});
}

}  // namespace game_engine::entity
