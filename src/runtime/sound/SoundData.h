#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/sound/WavDecoder.h"

namespace runtime::sound {

// Raised when a sound file cannot be read; the message names what was wrong.
class SoundFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A sound decoded once, at load, and kept as compactly as it came: interleaved 16-bit samples
// at the file's own rate and channel count (a 64 s mono 22 kHz tune is 2.8 MB, not the 22.6 MB
// it would take as stereo float at the output rate). The mixer converts rate and channels as it
// plays. Immutable after decoding, so playings can share it freely across the frame thread and
// the audio thread.
class SoundData {
 public:
  // The mixer's output: what audio devices are opened with.
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  // Longest sound a file may hold: decoding allocates all of it at once.
  static constexpr double kMaxSeconds = 600;
  // Highest sample rate a file may have.
  static constexpr int kMaxFileRate = 384000;

  // Refuses a rate outside 1 to kMaxFileRate, or a length over kMaxSeconds.
  static void checkFits(std::size_t frames, int rate);

  // Decodes an OGG Vorbis or WAV file (chosen by content, not by extension).
  static std::shared_ptr<const SoundData> load(const std::string& path);
  static std::shared_ptr<const SoundData> decode(const std::vector<std::uint8_t>& bytes, const std::string& what);
  // Takes interleaved samples in -1..1 (clamped) of any rate and 1 or 2 channels.
  static std::shared_ptr<const SoundData> fromSamples(const std::vector<float>& interleaved, int channels,
                                                      int rate);
  // Keeps decoded PCM as it is; throws SoundFormatError for other than 1 or 2 channels or no rate.
  static std::shared_ptr<const SoundData> fromPcm(DecodedPcm pcm);

  // Frames at the sound's own rate.
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  int rate() const { return rate_; }
  int channels() const { return channels_; }
  double lengthMs() const { return static_cast<double>(frames()) * 1000.0 / rate_; }
  // Bytes the samples take.
  std::size_t sampleBytes() const { return samples_.size() * sizeof(std::int16_t); }
  // Interleaved samples, frames() x channels().
  const std::int16_t* data() const { return samples_.data(); }
  // Left and right sample of one frame in -1..1 (a mono sound gives its one channel for both).
  float left(std::size_t frame) const { return toFloat(samples_[frame * static_cast<std::size_t>(channels_)]); }
  float right(std::size_t frame) const {
    return toFloat(samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channels_ - 1)]);
  }

  static float toFloat(std::int16_t sample) { return static_cast<float>(sample) * (1.0f / 32768.0f); }

 private:
  explicit SoundData(DecodedPcm pcm)
      : samples_(std::move(pcm.samples)), channels_(pcm.channels), rate_(pcm.rate) {}

  std::vector<std::int16_t> samples_;
  int channels_;
  int rate_;
};

using SoundDataPtr = std::shared_ptr<const SoundData>;

}  // namespace runtime::sound
