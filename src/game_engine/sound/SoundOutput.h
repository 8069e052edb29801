#pragma once

#include <memory>

#include "runtime/sound/Mixer.h"

namespace runtime {
class Stage;
}

namespace game_engine::sound {

// Where the engine's sounds play: the program's mixer. Until the program installs one (the
// desktop backend hands over the mixer that its audio device pulls from), a mixer on the
// virtual clock is used, so headless runs and tests play sounds without a sound card.
class SoundOutput {
 public:
  static runtime::sound::Mixer& mixer();
  static void install(std::shared_ptr<runtime::sound::Mixer> mixer);
  // Moves the sounds along with the frame loop: in the services phase of every tick, a mixer
  // on the virtual clock advances by one frame's time, then the end notices are delivered.
  static void attachTo(runtime::Stage& stage);
};

}  // namespace game_engine::sound
