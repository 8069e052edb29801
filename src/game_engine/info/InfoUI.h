#pragma once

#include <string>

#include "game_engine/entity/Entity.h"

namespace game_engine::info {

// The base of the information components placed on the document's first frame: at creation
// each builds its record and registers it, locked; as soon as its siblings exist it takes
// itself off the display (the record stays registered).
class InfoUI : public entity::Entity {
  RT_OBJECT(InfoUI, entity::Entity)

  InfoUI() = default;

 protected:
  void create() override;
  void siblingsCreated() override;

  // Builds and registers the record; run at creation.
  virtual void init() {}
  // Registers the record under the key: no overwrite, locked. True when it was taken.
  bool loadInfo(const runtime::Value& record, const std::string& key);
};

}  // namespace game_engine::info
