#pragma once

#include <string>
#include <vector>

#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/sound/LibrarySound.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/sound/SoundOutput.h"
#include "runtime/platform/Clock.h"

namespace game_engine::sound::testing {

// A silent library sound of the given length, made as the sound symbol `name`.
inline LibrarySoundPtr librarySound(const std::string& name, double length_ms) {
  auto frames = static_cast<std::size_t>(length_ms * runtime::sound::SoundData::kRate / 1000.0);
  auto data = runtime::sound::SoundData::fromSamples(std::vector<float>(frames * 2, 0.0f), 2, runtime::sound::SoundData::kRate);
  return std::static_pointer_cast<LibrarySound>(LibrarySound::defineSymbol(name, data).create());
}

// Moves the virtual mixer on and delivers the end notices, as a frame of the loop does.
inline void passTime(double ms) {
  SoundOutput::mixer().advance(ms);
  SoundOutput::mixer().deliverEnded();
}

// Console and exit captured, virtual time, and an empty sound registry before and after each test.
class SoundRegistryFixture : public tests::error::ConsoleAndExitFixture {
 protected:
  void SetUp() override {
    ConsoleAndExitFixture::SetUp();
    runtime::Clock::useVirtualTime(true);
    SoundManager::singleton().clear();
  }
  void TearDown() override {
    SoundManager::singleton().clear();
    ConsoleAndExitFixture::TearDown();
  }
};

}  // namespace game_engine::sound::testing
