#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "runtime/sound/Mixer.h"

using runtime::sound::Mixer;
using runtime::sound::SoundData;
using runtime::sound::SoundDataPtr;

namespace {

// A constant signal of `ms` milliseconds at level 0.5 on both channels.
SoundDataPtr constantSound(double ms, float level = 0.5f) {
  auto frames = static_cast<std::size_t>(std::llround(ms * SoundData::kRate / 1000.0));
  return SoundData::fromSamples(std::vector<float>(frames * 2, level), 2, SoundData::kRate);
}

constexpr double kFrameMs = 1000.0 / 30.0;

}  // namespace

TEST(MixerTest, EndNoticeComesAfterTheSoundsLengthInVirtualTime) {
  Mixer mixer;
  int ended = 0;
  auto id = mixer.play(constantSound(250), 0, 1, [&] { ++ended; });
  for (int tick = 1; tick <= 7; ++tick) {  // 233 ms
    mixer.advance(kFrameMs);
    mixer.deliverEnded();
  }
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(mixer.isPlaying(id));
  EXPECT_NEAR(mixer.positionMs(id), 7 * kFrameMs, 0.05);
  mixer.advance(kFrameMs);  // 267 ms
  EXPECT_FALSE(mixer.isPlaying(id));
  EXPECT_EQ(ended, 0) << "notices wait for deliverEnded";
  mixer.deliverEnded();
  EXPECT_EQ(ended, 1);
  mixer.advance(kFrameMs);
  mixer.deliverEnded();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(mixer.trackedCount(), 0u);
}

TEST(MixerTest, StartPositionShortensThePlaying) {
  Mixer mixer;
  bool ended = false;
  auto id = mixer.play(constantSound(1000), 900, 1, [&] { ended = true; });
  EXPECT_NEAR(mixer.positionMs(id), 900, 0.05);
  mixer.advance(99);
  mixer.deliverEnded();
  EXPECT_FALSE(ended);
  mixer.advance(2);
  mixer.deliverEnded();
  EXPECT_TRUE(ended);
}

TEST(MixerTest, StartAtOrPastTheEndEndsAtTheNextStep) {
  Mixer mixer;
  int ended = 0;
  mixer.play(constantSound(100), 100, 1, [&] { ++ended; });
  mixer.play(constantSound(100), 5000, 1, [&] { ++ended; });
  mixer.advance(1);
  mixer.deliverEnded();
  EXPECT_EQ(ended, 2);
}

TEST(MixerTest, StopGivesNoEndNoticeAndFreezesNothingElse) {
  Mixer mixer;
  int endedA = 0, endedB = 0;
  auto a = mixer.play(constantSound(100), 0, 1, [&] { ++endedA; });
  auto b = mixer.play(constantSound(100), 0, 1, [&] { ++endedB; });
  mixer.advance(50);
  mixer.stop(a);
  EXPECT_FALSE(mixer.isPlaying(a));
  EXPECT_TRUE(mixer.isPlaying(b));
  mixer.advance(60);
  mixer.deliverEnded();
  EXPECT_EQ(endedA, 0);
  EXPECT_EQ(endedB, 1);
  mixer.stop(a);  // already gone: ignored
  mixer.stop(12345);
}

TEST(MixerTest, VolumeScalesTheMixAtOnceAndZeroStillRuns) {
  Mixer mixer;
  auto id = mixer.play(constantSound(1000, 0.5f), 0, 1);
  std::vector<float> out(64 * 2);
  mixer.mix(out.data(), 64);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  mixer.setVolume(id, 0.25);
  mixer.mix(out.data(), 64);
  EXPECT_FLOAT_EQ(out[0], 0.125f);
  EXPECT_FLOAT_EQ(out[127], 0.125f);
  mixer.setVolume(id, 0);
  double before = mixer.positionMs(id);
  mixer.mix(out.data(), 64);
  EXPECT_FLOAT_EQ(out[5], 0.0f);
  EXPECT_GT(mixer.positionMs(id), before);
  EXPECT_TRUE(mixer.isPlaying(id));
  mixer.setVolume(id, 7);
  EXPECT_DOUBLE_EQ(mixer.volume(id), 1.0);
  mixer.setVolume(id, std::nan(""));
  EXPECT_DOUBLE_EQ(mixer.volume(id), 1.0);
}

TEST(MixerTest, PlayingsAddUpAndAreClipped) {
  Mixer mixer;
  mixer.play(constantSound(10, 0.5f));
  mixer.play(constantSound(10, 0.25f));
  std::vector<float> out(4 * 2);
  mixer.mix(out.data(), 4);
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  mixer.play(constantSound(10, 0.5f));
  mixer.mix(out.data(), 4);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(MixerTest, MixPastTheEndLeavesSilenceAfterTheSound) {
  Mixer mixer;
  auto sound = constantSound(1, 0.5f);  // 44 frames
  mixer.play(sound);
  std::vector<float> out(100 * 2, 9.0f);
  mixer.mix(out.data(), 100);
  EXPECT_FLOAT_EQ(out[2 * (sound->frames() - 1)], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * sound->frames()], 0.0f);
  EXPECT_FLOAT_EQ(out[199], 0.0f);
}

TEST(MixerTest, PauseAndResumeByReplayingFromThePosition) {
  Mixer mixer;
  auto sound = constantSound(300);
  bool ended = false;
  auto first = mixer.play(sound, 0, 1, [&] { ended = true; });
  mixer.advance(120);
  double kept = mixer.positionMs(first);
  mixer.stop(first);
  mixer.deliverEnded();
  EXPECT_FALSE(ended);
  auto second = mixer.play(sound, kept, 1, [&] { ended = true; });
  mixer.advance(179);
  mixer.deliverEnded();
  EXPECT_FALSE(ended);
  EXPECT_NEAR(mixer.positionMs(second), 299, 0.05);
  mixer.advance(2);
  mixer.deliverEnded();
  EXPECT_TRUE(ended);
}

TEST(MixerTest, AnEndHandlerMayReplayForALoop) {
  Mixer mixer;
  auto sound = constantSound(100);
  int restarts = 0;
  std::function<void()> replay = [&] {
    ++restarts;
    if (restarts < 3) mixer.play(sound, 0, 1, replay);
  };
  mixer.play(sound, 0, 1, replay);
  for (int i = 0; i < 40; ++i) {
    mixer.advance(10);
    mixer.deliverEnded();
  }
  EXPECT_EQ(restarts, 3);
  EXPECT_EQ(mixer.trackedCount(), 0u);
}

TEST(MixerTest, SmallStepsDoNotDrift) {
  Mixer mixer;
  bool ended = false;
  mixer.play(constantSound(1000), 0, 1, [&] { ended = true; });
  for (int i = 0; i < 29; ++i) mixer.advance(kFrameMs);
  mixer.deliverEnded();
  EXPECT_FALSE(ended);
  mixer.advance(kFrameMs);  // exactly 1000 ms in thirtieths
  mixer.deliverEnded();
  EXPECT_TRUE(ended);
}

TEST(MixerTest, DeviceClockIgnoresAdvance) {
  Mixer mixer(Mixer::Clocking::Device);
  auto id = mixer.play(constantSound(100));
  mixer.advance(500);
  EXPECT_TRUE(mixer.isPlaying(id));
  EXPECT_DOUBLE_EQ(mixer.positionMs(id), 0);
  std::vector<float> out(441 * 2);
  mixer.mix(out.data(), 441);
  EXPECT_NEAR(mixer.positionMs(id), 10, 1e-9);
}

TEST(MixerTest, AnAudioThreadMixesWhileTheFrameThreadStartsAndStops) {
  Mixer mixer(Mixer::Clocking::Device);
  std::atomic<bool> running{true};
  std::thread audio([&] {
    std::vector<float> block(256 * 2);
    while (running) {
      mixer.mix(block.data(), 256);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  auto shortSound = constantSound(2);
  auto longSound = constantSound(60000);
  int ended = 0, stoppedEnded = 0;
  for (int i = 0; i < 200; ++i) {
    mixer.play(shortSound, 0, 0.5, [&] { ++ended; });
    auto id = mixer.play(longSound, 0, 0.5, [&] { ++stoppedEnded; });
    mixer.setVolume(id, 0.1);
    mixer.stop(id);
    mixer.deliverEnded();
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mixer.trackedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    mixer.deliverEnded();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  running = false;
  audio.join();
  EXPECT_EQ(mixer.trackedCount(), 0u);
  EXPECT_EQ(ended, 200);
  EXPECT_EQ(stoppedEnded, 0);
}
