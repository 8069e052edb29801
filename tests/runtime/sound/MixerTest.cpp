/*
 * Plays short constant levels, sines and decoded files through a Mixer and checks the samples,
 * positions and end notices that come out. A playing moves on when mix renders frames and, with
 * the default clocking, also when advance is given milliseconds; with Clocking::Device only mix
 * moves it. Reaching the end merely queues the notice, and the callback runs inside a later
 * deliverEnded, so the tests step time first and deliver second. Output is interleaved stereo,
 * which is why frame f of channel ch is read at 2 * f + ch.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "runtime/sound/Mixer.h"
#include "runtime/sound/OggDecoder.h"

using runtime::sound::Mixer;
using runtime::sound::SoundData;
using runtime::sound::SoundDataPtr;

namespace {

// A constant signal of `ms` milliseconds at level 0.5 on both channels.
SoundDataPtr constantSound(double ms, float level = 0.5f) {
  // Rounds to whole frames: 250 ms gives 11025, while 1 ms gives 44 rather than 44.1. The vector
  // holds two samples per frame.
  auto frames = static_cast<std::size_t>(std::llround(ms * SoundData::kRate / 1000.0));
  return SoundData::fromSamples(std::vector<float>(frames * 2, level), 2, SoundData::kRate);
}

// One step at thirty frames a second, about 33.33 ms, which is not a whole number of milliseconds.
constexpr double kFrameMs = 1000.0 / 30.0;

// A path that cannot be opened yields an empty vector instead of an error, so the failure shows up
// later, in the decoder.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `blocks` device blocks of `frames` each, one after the other.
std::vector<float> mixBlocks(Mixer& mixer, std::size_t frames, int blocks) {
  // The same block is handed to mix each time without being cleared, so the result relies on mix
  // overwriting every sample.
  std::vector<float> all, block(frames * 2);
  for (int i = 0; i < blocks; ++i) {
    mixer.mix(block.data(), frames);
    all.insert(all.end(), block.begin(), block.end());
  }
  return all;
}

// Hashes the bit patterns of the floats, so a difference in the last bit of one sample changes the
// result. The hashes stored in the test depend on this start value and on the byte order below;
// changing either makes them useless.
std::uint64_t fnv1a(const std::vector<float>& values) {
  std::uint64_t h = 1469598103934665603ull;
  for (float f : values) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    // Shifting takes the low byte first whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) h = (h ^ ((u >> (8 * i)) & 0xFFu)) * 1099511628211ull;
  }
  return h;
}

// A sine of `hz` on each channel (channel 1 at twice the pitch, so a swap shows), `ms` long.
SoundDataPtr sineSound(int rate, int channels, double hz, double ms) {
  // The length is counted at the sound's own rate: 1000 ms at 22050 Hz is 22050 frames.
  auto frames = static_cast<std::size_t>(std::llround(ms * rate / 1000.0));
  std::vector<float> samples;
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      samples.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * (c + 1) * f / rate)));
  return SoundData::fromSamples(samples, channels, rate);
}

}  // namespace

// The mix of a sound at the output rate is its decoded samples times the volume, bit for bit, and
// the very output the mixer gave when it kept every sound as stereo float at its own rate (the
// hashes were taken from that mixer with the same blocks).
TEST(MixerTest, SameRateSoundsMixSampleForSampleAsBefore) {
  struct Case {
    const char* path;
    double startMs, volume;
    std::uint64_t hashBefore;
  };
  const Case cases[] = {
      {TEST_FIXTURES_DIR "/sound/tone.ogg", 250, 0.7, 0x47c78c3a3a77ec7aull},           // stereo 44.1 kHz
      {PROJECT_ROOT_DIR "/content/sounds/Click.ogg", 0, 0.9, 0x4368385be8106173ull},  // mono 44.1 kHz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::uint8_t> bytes = fileBytes(c.path);
    runtime::sound::DecodedPcm pcm = runtime::sound::OggDecoder::decode(bytes);
    ASSERT_EQ(pcm.rate, SoundData::kRate);
    Mixer mixer(Mixer::Clocking::Device);
    mixer.play(SoundData::decode(bytes, c.path), c.startMs, c.volume);
    // 200 blocks of 333 frames are 66600 frames, about 1.5 seconds, so positions must carry over
    // correctly across many block borders.
    std::vector<float> out = mixBlocks(mixer, 333, 200);
    EXPECT_EQ(fnv1a(out), c.hashBefore);
    // The first source frame heard: 250 ms at 44100 Hz is frame 11025.
    const auto first = static_cast<std::size_t>(std::llround(c.startMs * pcm.rate / 1000.0));
    const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    for (std::size_t f = 0; f < out.size() / 2; ++f) {
      for (int ch = 0; ch < 2; ++ch) {
        float expected = 0;
        // Past the last decoded frame the expected value stays 0, so silence after the end is
        // checked as well.
        if (first + f < frames) {
          // A mono file has one sample per frame, which must appear on both output channels.
          std::size_t at = (first + f) * static_cast<std::size_t>(pcm.channels) + (pcm.channels == 2 ? ch : 0);
          // The comparison below is exact, so the scaling has to be done in float and in this
          // order; rounding differently would fail it.
          expected = pcm.samples[at] / 32768.0f * static_cast<float>(c.volume);
        }
        // A fatal assertion, so one early mismatch does not print thousands more.
        ASSERT_EQ(out[2 * f + ch], expected) << "frame " << f << " channel " << ch;
      }
    }
  }
}

// Sounds at other rates and mono ones play at their own pitch and length: the mix follows the
// ideal sine at the output rate, and it lasts exactly as long as the sound.
TEST(MixerTest, OtherRatesAndMonoPlayAtTheirPitchAndLength) {
  struct Case {
    int rate, channels;
    // The largest distance from the ideal sine allowed on either channel; the lowest source rate
    // gets the widest limit.
    double hz, maxError;
  };
  const Case cases[] = {
      {22050, 1, 441, 2e-3}, {22050, 2, 441, 2e-3}, {11025, 2, 300, 5e-3}, {48000, 1, 500, 2e-3}, {32000, 2, 700, 3e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channel(s)");
    SoundDataPtr sound = sineSound(c.rate, c.channels, c.hz, 1000);
    Mixer mixer(Mixer::Clocking::Device);
    bool ended = false;
    auto id = mixer.play(sound, 0, 1, [&] { ended = true; });
    // 441 frames are 10 ms at the output rate, so one more block completes the second.
    mixBlocks(mixer, 441, 99);  // 990 ms
    EXPECT_TRUE(mixer.isPlaying(id));
    EXPECT_NEAR(mixer.positionMs(id), 990, 0.05);
    // Frames 43659 to 44099 are in the first block, so index 440 is the sound's last frame and
    // index 441 the first one after it.
    std::vector<float> tail = mixBlocks(mixer, 441, 2);  // the sound ends after the first of these
    mixer.deliverEnded();
    EXPECT_TRUE(ended);
    EXPECT_NE(tail[2 * 440], 0.0f) << "the sound's last frame is cut";
    EXPECT_EQ(tail[2 * 441], 0.0f) << "the sound runs past its second";
    EXPECT_EQ(tail[2 * 441 + 1], 0.0f);

    // A fresh mixer replays the same shared sound from the start, since the first one has already
    // used it up.
    Mixer again(Mixer::Clocking::Device);
    again.play(sound, 0, 1);
    std::vector<float> whole = mixBlocks(again, 441, 100);
    double worst = 0;
    int crossings[2] = {0, 0};
    // At 11025 Hz one source frame spans four output frames, so skipping ten at each end covers
    // two source frames. It also keeps the look back to frame f - 1 in range.
    for (std::size_t f = 10; f + 10 < 44100; ++f) {  // the first and last two source frames lack neighbours
      for (int ch = 0; ch < 2; ++ch) {
        // The second channel of a stereo sine has twice the pitch; a mono one is heard alike on
        // both sides.
        double hz = c.hz * (c.channels == 2 ? ch + 1 : 1);
        double ideal = 0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(f) / SoundData::kRate);
        worst = std::max(worst, std::fabs(whole[2 * f + ch] - ideal));
        if ((whole[2 * f + ch] < 0) != (whole[2 * f - 2 + ch] < 0)) ++crossings[ch];
      }
    }
    EXPECT_LT(worst, c.maxError);
    // A sine changes sign twice per cycle, so 441 Hz gives about 882 crossings in the second. The
    // margin of 2 allows for the skipped ends.
    EXPECT_NEAR(crossings[0], 2 * c.hz, 2);
    EXPECT_NEAR(crossings[1], 2 * c.hz * (c.channels == 2 ? 2 : 1), 2);
  }
}

// Start positions and positions are in milliseconds of the sound, whatever its rate.
TEST(MixerTest, StartPositionsAtAnotherRateAreInTheSoundsMilliseconds) {
  SoundDataPtr sound = sineSound(22050, 1, 441, 1000);
  Mixer mixer;
  bool ended = false;
  auto id = mixer.play(sound, 600, 1, [&] { ended = true; });
  EXPECT_NEAR(mixer.positionMs(id), 600, 1e-9);
  // 600 + 399 = 999 ms is still inside the sound; the next 2 ms pass its end at 1000.
  mixer.advance(399);
  mixer.deliverEnded();
  EXPECT_FALSE(ended);
  EXPECT_NEAR(mixer.positionMs(id), 999, 0.05);
  mixer.advance(2);
  mixer.deliverEnded();
  EXPECT_TRUE(ended);

  Mixer device(Mixer::Clocking::Device);
  // 250 ms at 22050 Hz is source frame 5512.5, so the start lies between two source frames. It is
  // also 110.25 cycles of 441 Hz, so the output must begin at the sine's peak of 0.5.
  device.play(sound, 250, 1);
  std::vector<float> out = mixBlocks(device, 64, 1);
  for (std::size_t f = 0; f < 64; ++f) {
    double ideal = 0.5 * std::sin(2 * std::numbers::pi * 441 * (0.25 + static_cast<double>(f) / SoundData::kRate));
    EXPECT_NEAR(out[2 * f], ideal, 2e-3) << f;
  }
}

// Eight steps of 33.33 ms make 267 ms, the first total past the 250 ms length. The playing stops
// counting as playing in that step, but its callback waits for deliverEnded, runs once, and leaves
// nothing tracked.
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

// Starting at 900 ms leaves 100 ms to play: 99 ms are not enough, 101 are.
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

// Neither playing has a sample left to give, yet both still owe their end notice, so code waiting
// for it is not left hanging.
TEST(MixerTest, StartAtOrPastTheEndEndsAtTheNextStep) {
  Mixer mixer;
  int ended = 0;
  mixer.play(constantSound(100), 100, 1, [&] { ++ended; });
  mixer.play(constantSound(100), 5000, 1, [&] { ++ended; });
  mixer.advance(1);
  mixer.deliverEnded();
  EXPECT_EQ(ended, 2);
}

// Stopping one playing at 50 ms must not disturb the other, which ends on time by 110 ms. Stopping
// an id that is gone or was never given out does nothing.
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
  // 0.5 * 0.25 = 0.125 in the first sample and in the last one of the block, so the new volume
  // holds from the start without a ramp.
  EXPECT_FLOAT_EQ(out[0], 0.125f);
  EXPECT_FLOAT_EQ(out[127], 0.125f);
  mixer.setVolume(id, 0);
  double before = mixer.positionMs(id);
  mixer.mix(out.data(), 64);
  EXPECT_FLOAT_EQ(out[5], 0.0f);
  EXPECT_GT(mixer.positionMs(id), before);
  EXPECT_TRUE(mixer.isPlaying(id));
  // A volume above 1 reads back as 1, and setting NaN afterwards still leaves 1.
  mixer.setVolume(id, 7);
  EXPECT_DOUBLE_EQ(mixer.volume(id), 1.0);
  mixer.setVolume(id, std::nan(""));
  EXPECT_DOUBLE_EQ(mixer.volume(id), 1.0);
}

// 0.5 + 0.25 gives 0.75, and a third playing would make 1.25, which is held at 1. Each sound lasts
// 441 frames, so all are still running in these four-frame blocks.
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
  // Filled with 9 beforehand, so any sample mix fails to write after the sound's 44 frames would
  // be noticed.
  std::vector<float> out(100 * 2, 9.0f);
  mixer.mix(out.data(), 100);
  EXPECT_FLOAT_EQ(out[2 * (sound->frames() - 1)], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * sound->frames()], 0.0f);
  EXPECT_FLOAT_EQ(out[199], 0.0f);
}

// Pausing is done by reading the position, stopping, and later playing the sound again from there
// under a new id. The position must be read before the stop. 120 + 179 = 299 ms is short of the
// end and 2 ms more pass it.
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
  // The handler passes itself to play, so it needs a name and must outlive the playings that call
  // it. It runs inside deliverEnded, which therefore has to cope with playings being added
  // meanwhile.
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

// Each step is 1470 frames. If every step lost one frame to rounding, 30 steps would reach only
// 44070 of the 44100 frames and the end would not come.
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
  // 88 frames, less than one block of the audio thread, while the long sound's minute is far more
  // than the test runs, so only a failed stop could end it.
  auto shortSound = constantSound(2);
  auto longSound = constantSound(60000);
  // Plain integers are enough because the callbacks run within deliverEnded, on this thread and
  // not on the audio thread.
  int ended = 0, stoppedEnded = 0;
  for (int i = 0; i < 200; ++i) {
    mixer.play(shortSound, 0, 0.5, [&] { ++ended; });
    auto id = mixer.play(longSound, 0, 0.5, [&] { ++stoppedEnded; });
    mixer.setVolume(id, 0.1);
    mixer.stop(id);
    mixer.deliverEnded();
  }
  // The last short sounds may still be waiting for the audio thread; the deadline turns a playing
  // that never ends into a failure instead of a hang.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mixer.trackedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    mixer.deliverEnded();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The audio thread uses the mixer and this flag by reference, so it must be joined before they
  // go out of scope.
  running = false;
  audio.join();
  EXPECT_EQ(mixer.trackedCount(), 0u);
  EXPECT_EQ(ended, 200);
  EXPECT_EQ(stoppedEnded, 0);
}

// The render side has room for kMostActive playings without allocating; playings beyond it start
// in a later block instead of being lost.
TEST(MixerTest, PlayingsBeyondTheRenderSidesRoomStartInALaterBlock) {
  Mixer mixer(Mixer::Clocking::Device);
  const std::size_t count = Mixer::kMostActive + 10;
  // One block long, so the first batch is finished when the second block begins and frees its
  // room. 1/1024 is exact in binary, so the first sample counts the playings heard, and the ten
  // left over give 10/1024.
  auto sound = SoundData::fromSamples(std::vector<float>(100 * 2, 1.0f / 1024), 2, SoundData::kRate);
  int ended = 0;
  for (std::size_t i = 0; i < count; ++i) mixer.play(sound, 0, 1, [&] { ++ended; });
  std::vector<float> first = mixBlocks(mixer, 100, 1);
  EXPECT_FLOAT_EQ(first[0], static_cast<float>(Mixer::kMostActive) / 1024);
  std::vector<float> second = mixBlocks(mixer, 100, 1);
  EXPECT_FLOAT_EQ(second[0], 10.0f / 1024);
  mixer.deliverEnded();
  EXPECT_EQ(ended, static_cast<int>(count));
}
