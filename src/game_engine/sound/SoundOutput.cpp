/*
 * Finds the mixer in the current services, creating one there on first use so that later calls
 * share it.
 */
#include "game_engine/sound/SoundOutput.h"

#include "runtime/services/Services.h"

namespace game_engine::sound {

runtime::sound::Mixer& SoundOutput::mixer() {
  auto& services = runtime::services::Services::current();
  if (!services.mixer) services.mixer = std::make_shared<runtime::sound::Mixer>(runtime::sound::Mixer::Clocking::Virtual);
  return *services.mixer;
}

}  // namespace game_engine::sound
