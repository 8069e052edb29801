#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Result.h"
#include "runtime/sound/Mixer.h"

namespace runtime::native::sound {

// The SDL audio output: SDL's audio thread calls the mixer's mix() for every block it needs
// (stereo float at the mixer rate; SDL converts when the device wants another format).
class SdlAudioDevice {
 public:
  // Opens the default output device and starts it, or says why there is none.
  static Result<std::unique_ptr<SdlAudioDevice>> open(std::shared_ptr<runtime::sound::Mixer> mixer);
  // Stops the audio thread before the mixer may go.
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

 private:
  SdlAudioDevice(std::shared_ptr<runtime::sound::Mixer> mixer) : mixer_(std::move(mixer)) {}
  static void pull(void* self, std::uint8_t* stream, int bytes);

  std::shared_ptr<runtime::sound::Mixer> mixer_;
  std::uint32_t device_ = 0;
};

}  // namespace runtime::native::sound
