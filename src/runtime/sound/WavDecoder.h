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

// Reads RIFF/WAVE files holding integer PCM of 8, 16, 24 or 32 bits or float PCM of 32 or 64 bits,
// mono or stereo, any rate, into 16-bit samples.
// Throws SoundFormatError naming what does not fit.
class WavDecoder {
 public:
  static bool looksLikeWav(const std::vector<std::uint8_t>& bytes);
  static DecodedPcm decode(const std::vector<std::uint8_t>& bytes);
};

}  // namespace runtime::sound
