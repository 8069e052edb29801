#include "runtime/sound/OggDecoder.h"

#include <cstdlib>
#include <cstring>

#include "runtime/sound/SoundData.h"

// The one translation unit that holds the decoder's implementation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-value"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace runtime::sound {

bool OggDecoder::looksLikeOgg(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

DecodedPcm OggDecoder::decode(const std::vector<std::uint8_t>& bytes) {
  int channels = 0;
  int rate = 0;
  short* output = nullptr;
  int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
  if (frames < 0 || !output) {
    std::free(output);
    throw SoundFormatError("not a readable OGG Vorbis stream");
  }
  DecodedPcm pcm;
  pcm.channels = channels;
  pcm.rate = rate;
  std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  pcm.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) pcm.samples[i] = static_cast<float>(output[i]) / 32768.0f;
  std::free(output);
  return pcm;
}

}  // namespace runtime::sound
