#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace runtime::sound {

// Raised when a sound file cannot be read; the message names what was wrong.
class SoundFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A sound decoded once, at load, into the mixer's own format: interleaved stereo float
// samples at the mixer rate. Immutable after decoding, so playings can share it freely
// across the frame thread and the audio thread.
class SoundData {
 public:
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
  // Takes decoded interleaved samples of any rate and 1 or 2 channels and converts them.
  static std::shared_ptr<const SoundData> fromSamples(const std::vector<float>& interleaved, int channels,
                                                      int rate);

  explicit SoundData(std::vector<float> stereo) : samples_(std::move(stereo)) {}

  std::size_t frames() const { return samples_.size() / kChannels; }
  double lengthMs() const { return frames() * 1000.0 / kRate; }
  const float* data() const { return samples_.data(); }
  // Left and right sample of one frame.
  float left(std::size_t frame) const { return samples_[frame * 2]; }
  float right(std::size_t frame) const { return samples_[frame * 2 + 1]; }

 private:
  std::vector<float> samples_;
};

using SoundDataPtr = std::shared_ptr<const SoundData>;

}  // namespace runtime::sound
