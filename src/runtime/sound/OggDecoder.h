#pragma once

#include <cstdint>
#include <vector>

#include "runtime/sound/WavDecoder.h"

namespace runtime::sound {

// Decodes a whole OGG Vorbis file at once (stb_vorbis) at its own rate and channel count.
// Throws SoundFormatError.
class OggDecoder {
 public:
  static bool looksLikeOgg(const std::vector<std::uint8_t>& bytes);
  static DecodedPcm decode(const std::vector<std::uint8_t>& bytes);
  // Whether the lengths in the comment header stay within its packet (stb trusts them).
  static bool commentsFitTheirPacket(const std::vector<std::uint8_t>& bytes);
};

}  // namespace runtime::sound
