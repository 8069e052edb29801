// The game's sounds: what each costs to decode at load and to keep, and what the audio
// callback spends mixing them (the music is resampled from 22 kHz as it plays).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "runtime/sound/Mixer.h"
#include "runtime/sound/SoundData.h"

namespace {

using runtime::sound::Mixer;
using runtime::sound::SoundData;

const char* const kSounds[] = {"Click", "PutItemDressup", "Music"};

std::string soundPath(const char* name) {
  return (std::filesystem::path(PROJECT_ROOT_DIR) / "content" / "sounds" / (std::string(name) + ".ogg")).string();
}

// Decoded bytes kept per sound (counter "kept_bytes") next to its file size.
void BM_DecodeContentSound(benchmark::State& state) {
  const std::string path = soundPath(kSounds[state.range(0)]);
  runtime::sound::SoundDataPtr sound;
  for (auto _ : state) {
    sound = SoundData::load(path);
    benchmark::DoNotOptimize(sound);
  }
  state.SetLabel(kSounds[state.range(0)]);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["kept_bytes"] = static_cast<double>(sound->sampleBytes());
  state.counters["rate"] = sound->rate();
  state.counters["channels"] = sound->channels();
}
BENCHMARK(BM_DecodeContentSound)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One device block of 1024 frames (23 ms) with the music and two effects playing at once;
// "allocs_per_block" counts what the audio side allocates (it must be 0).
void BM_MixBlock(benchmark::State& state) {
  auto music = SoundData::load(soundPath("Music"));
  auto click = SoundData::load(soundPath("Click"));
  auto put = SoundData::load(soundPath("PutItemDressup"));
  Mixer mixer(Mixer::Clocking::Device);
  std::vector<float> block(1024 * 2);
  std::size_t blocks = 0, allocations = 0;
  Mixer::ChannelId musicId = 0;
  for (auto _ : state) {
    if (!mixer.isPlaying(musicId) || blocks % 40 == 0) {  // effects again about every second
      mixer.stopAll();
      mixer.deliverEnded();
      musicId = mixer.play(music, 0, 0.6);
      mixer.play(click, 0, 1);
      mixer.play(put, 0, 1);
    }
    const std::size_t before = bench::allocations.load();
    mixer.mix(block.data(), 1024);
    allocations += bench::allocations.load() - before;
    benchmark::DoNotOptimize(block.data());
    ++blocks;
  }
  state.counters["allocs_per_block"] = static_cast<double>(allocations) / static_cast<double>(blocks);
}
BENCHMARK(BM_MixBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
