#pragma once

#include "runtime/sound/Mixer.h"

namespace game_engine::sound {

// Where the engine's sounds play: the mixer of the installed platform services (a mixer on
// the virtual clock in headless runs and tests, the audio device's on the desktop).
class SoundOutput {
 public:
  static runtime::sound::Mixer& mixer();
};

}  // namespace game_engine::sound
