#pragma once

#include <string>

#include "game_engine/entity/Entity.h"

namespace game_engine::sound {

// Registers a list of library sounds with the sound manager when it is created. Abstract: a
// subclass fills `list` with entries, each a list of a library sound and, optionally, a volume.
// A sound whose name contains "Music" is a music track; the one named exactly "Music" becomes
// the current music, which starts it.
class SoundLoader : public entity::Entity {
  RT_OBJECT(SoundLoader, entity::Entity)

  static inline const std::string MUSIC_NAME = "Music";
  static inline const std::string CLICK_NAME = "Click";
  static inline const std::string HOVER_NAME = "Hover";

  void construct() override;

  runtime::ValueList list;

 protected:
  void create() override;

 private:
  static void defineLibrarySounds();
  static void registerEntry(const runtime::Value& entry);
};

}  // namespace game_engine::sound
