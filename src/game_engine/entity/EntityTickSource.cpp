/*
 * Feeds a timer from its entity's own ENTER_FRAME events; once the entity is gone, starting and
 * stopping do nothing.
 */
#include "game_engine/entity/EntityTickSource.h"

#include "game_engine/entity/Entity.h"
#include "runtime/display/Stage.h"

namespace game_engine::entity {

EntityTickSource::EntityTickSource(Entity& entity) : entity_(entity.self<Entity>()) {}

double EntityTickSource::frameRate() const {
  auto entity = entity_.lock();
  // An entity that is gone or off the stage falls back to the current stage; without one the rate
  // is 0, so check before dividing.
  runtime::Stage* stage = entity && entity->stage() ? entity->stage() : runtime::Stage::current();
  return stage ? stage->frameRate() : 0;
}

void EntityTickSource::startTicks(const runtime::FunctionPtr& tick) {
  if (auto entity = entity_.lock()) entity->listenWhileVisible(entity.get(), runtime::Event::ENTER_FRAME, tick);
}

void EntityTickSource::stopTicks(const runtime::FunctionPtr& tick) {
  if (auto entity = entity_.lock()) entity->stopListening(entity.get(), runtime::Event::ENTER_FRAME, tick);
}

bool EntityTickSource::hearsTicks(const runtime::FunctionPtr& tick) const {
  auto entity = entity_.lock();
  if (!entity) return false;
  // Keys follow the record's order: source, type, listener, capture flag. The false matches the
  // useCapture default that startTicks relies on.
  return entity->listeningTo()
      .retrieve({runtime::Value(entity), runtime::Value(runtime::Event::ENTER_FRAME), runtime::Value(tick), runtime::Value(false)})
      .has_value();
}

}  // namespace game_engine::entity
