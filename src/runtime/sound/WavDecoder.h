#pragma once

#include <cstdint>
#include <vector>

namespace runtime::sound {

// Decoded PCM as the file holds it: its own rate and channel count, 16-bit samples.
struct DecodedPcm {
  std::vector<std::int16_t> samples;  // interleaved
  int channels = 0;
  int rate = 0;
};

// Reads RIFF/WAVE files holding integer PCM, 8 or 16 bits, mono or stereo, any rate.
// Throws SoundFormatError naming what does not fit.
class WavDecoder {
 public:
  static bool looksLikeWav(const std::vector<std::uint8_t>& bytes);
  static DecodedPcm decode(const std::vector<std::uint8_t>& bytes);
};

}  // namespace runtime::sound
