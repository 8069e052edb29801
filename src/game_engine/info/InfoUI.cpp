/*
 * Runs the init hook once the entity's own creation is done, then takes the component off its
 * parent when the siblings exist.
 */
#include "game_engine/info/InfoUI.h"

#include "game_engine/global/Globals.h"

namespace game_engine::info {

RT_REGISTER(InfoUI, "game_engine.info")

void InfoUI::create() {
  entity::Entity::create();
  init();
}

void InfoUI::siblingsCreated() {
  entity::Entity::siblingsCreated();
  if (parent()) parent()->removeChild(this);
}

bool InfoUI::loadInfo(const runtime::Value& record, const std::string& key) {
  return global::Globals::addObject(record, key, false, true);
}

}  // namespace game_engine::info
