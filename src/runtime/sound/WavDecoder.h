#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runtime::sound {

// Decoded PCM before conversion to the mixer format.
struct DecodedPcm {
  std::vector<float> samples;  // interleaved, -1..1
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
