/*
 * Hands out the mixer of the current services; when none is installed it stores a virtual-clock
 * one there, which later callers share.
 */
#include "game_engine/sound/SoundOutput.h"

#include "runtime/services/Services.h"

namespace game_engine::sound {

std::shared_ptr<runtime::sound::Mixer> SoundOutput::currentMixer() {
  auto& services = runtime::services::Services::current();
  if (!services.mixer) services.mixer = std::make_shared<runtime::sound::Mixer>(runtime::sound::Mixer::Clocking::Virtual);
  return services.mixer;
}

}  // namespace game_engine::sound
