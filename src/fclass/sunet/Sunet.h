#pragma once

#include <string>
#include <vector>

#include "game_engine/sound/SoundLoader.h"

namespace fclass::sunet {

// The game's sounds, registered when the loader is created: the dress-up's put-on effect, the
// music (which starts at once, softer than the effects) and the buttons' click.
class Sunet : public game_engine::sound::SoundLoader {
  RT_OBJECT(Sunet, game_engine::sound::SoundLoader)

  struct Entry {
    std::string sound;  // class name of the library sound
    double volume;      // below 0: the sound's own volume
  };
  static const std::vector<Entry>& entries();

  void construct() override;

 private:
  // A library sound of that class, or nothing when the content has no such sound.
  static runtime::Value librarySound(const std::string& name);
};

}  // namespace fclass::sunet
