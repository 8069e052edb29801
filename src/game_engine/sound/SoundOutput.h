#pragma once

#include <memory>

#include "runtime/sound/Mixer.h"

namespace game_engine::sound {

// Where the engine's sounds play: the mixer of the installed platform services (a mixer on
// the virtual clock in headless runs and tests, the audio device's on the desktop).
class SoundOutput {
 public:
  static runtime::sound::Mixer& mixer() { return *currentMixer(); }
  // The same mixer, for a sound that must outlive neither it nor its channels.
  static std::shared_ptr<runtime::sound::Mixer> currentMixer();
};

}  // namespace game_engine::sound
