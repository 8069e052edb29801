#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "runtime/native/TempFolder.h"
#include "runtime/native/sound/SdlAudioDevice.h"

using runtime::native::sound::SdlAudioDevice;
using runtime::sound::Mixer;
using runtime::sound::SoundData;
using test_support::TempFolder;

// SDL's "disk" driver stands in for a sound card: it pulls blocks in real time and writes
// them to a file, so the whole path from a playing to the device can be checked.
TEST(SdlAudioDeviceTest, TheDeviceThreadPlaysTheMixerAndItsEndIsDelivered) {
  TempFolder dir;
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
  auto mixer = std::make_shared<Mixer>(Mixer::Clocking::Device);
  auto opened = SdlAudioDevice::open(mixer);
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  if (!opened) GTEST_SKIP() << "no SDL disk audio driver here: " << opened.reason();
  std::unique_ptr<SdlAudioDevice> device = std::move(*opened);

  auto sound = SoundData::fromSamples(std::vector<float>(4410 * 2, 0.5f), 2, SoundData::kRate);  // 100 ms
  bool ended = false;
  mixer->play(sound, 0, 0.5, [&] { ended = true; });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    mixer->deliverEnded();  // the frame loop's side
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  device.reset();
  EXPECT_TRUE(ended);
  std::string raw = dir.read("out.raw");
  std::size_t loud = 0;
  for (std::size_t at = 0; at + 4 <= raw.size(); at += 4) {
    float v;
    std::memcpy(&v, raw.data() + at, 4);
    if (v == 0.25f) ++loud;
  }
  EXPECT_EQ(loud, 4410u * 2) << "every sample of the sound reached the device, at its volume";
}

TEST(SdlAudioDeviceTest, AVirtualMixerIsNotOpenedOnADevice) {
  auto opened = SdlAudioDevice::open(std::make_shared<Mixer>(Mixer::Clocking::Virtual));
  EXPECT_FALSE(opened);
  EXPECT_FALSE(opened.reason().empty());
}
