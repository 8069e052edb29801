#pragma once

#include "game_engine/sound/SoundLoader.h"
#include "runtime/core/Value.h"

namespace game_engine::sound {

// A sound loader configured by its editor-set parameter, so that a content library registers
// its sounds without code:
//   sounds   ["Click", ["Music", 0.6]]   library sounds by name, each alone or with a volume
// A name the library has no sound for is reported as a warning and left out.
class ConfiguredSoundLoader : public SoundLoader {
  RT_OBJECT(ConfiguredSoundLoader, SoundLoader)
  static void describe(runtime::ClassBuilder<ConfiguredSoundLoader>& b);

  runtime::Value sounds;

 protected:
  void create() override;

 private:
  // The loader's entry for one item of `sounds`; undefined when it names no library sound.
  static runtime::Value entryFor(const runtime::Value& item);
};

}  // namespace game_engine::sound
