/*
 * Plays the mixer's sound through SDL's default output. open() checks the mixer, takes a reference
 * on SDL's audio subsystem, opens a device with pull() as its callback and unpauses it; SDL's
 * audio thread then drives the mixer until the destructor closes the device.
 */
#include "runtime/native/sound/SdlAudioDevice.h"

#include <SDL.h>

namespace runtime::native::sound {

using runtime::sound::SoundData;

Result<std::unique_ptr<SdlAudioDevice>> SdlAudioDevice::open(std::shared_ptr<runtime::sound::Mixer> mixer) {
  if (!mixer || mixer->clocking() != runtime::sound::Mixer::Clocking::Device)
    return Failure{"the mixer does not run on a device clock"};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failure{SDL_GetError()};
  // Built before the device is opened because its address is the callback's user data.
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(std::move(mixer)));
  SDL_AudioSpec want{};
  want.freq = SoundData::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = SoundData::kChannels;
  want.samples = 1024;  // about 23 ms a block
  want.callback = [](void* self, Uint8* stream, int bytes) { pull(self, stream, bytes); };
  want.userdata = device.get();
  SDL_AudioSpec have{};
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->device_ == 0) {
    Failure failure{SDL_GetError()};
    // The destructor does nothing while device_ is 0, so the subsystem reference must be given
    // back here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return failure;
  }
  // SDL opens a device paused: no callback runs before device_ is set.
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::pull(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  // A stereo float frame takes 8 bytes, so 8192 bytes ask for 1024 frames.
  auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * SoundData::kChannels);
  device->mixer_->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace runtime::native::sound
