#include "runtime/sound/OggDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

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
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw SoundFormatError("OGG file too large");
  int error = 0;
  std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> stream(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr), &stb_vorbis_close);
  if (!stream) throw SoundFormatError("not a readable OGG Vorbis stream");
  stb_vorbis_info info = stb_vorbis_get_info(stream.get());
  DecodedPcm pcm;
  pcm.channels = info.channels;
  pcm.rate = static_cast<int>(std::min<unsigned>(info.sample_rate, std::numeric_limits<int>::max()));
  if (pcm.channels != 1 && pcm.channels != 2) {
    throw SoundFormatError("OGG has " + std::to_string(pcm.channels) + " channels, expected 1 or 2");
  }
  SoundData::checkFits(0, pcm.rate);
  // Decoded in steps, so a small file that would unpack into hours is refused on the way.
  std::vector<short> chunk(4096 * static_cast<std::size_t>(pcm.channels));
  std::size_t frames = 0;
  for (;;) {
    int got = stb_vorbis_get_samples_short_interleaved(stream.get(), pcm.channels, chunk.data(), static_cast<int>(chunk.size()));
    if (got <= 0) break;
    frames += static_cast<std::size_t>(got);
    SoundData::checkFits(frames, pcm.rate);
    for (std::size_t i = 0; i < static_cast<std::size_t>(got * pcm.channels); ++i) pcm.samples.push_back(static_cast<float>(chunk[i]) / 32768.0f);
  }
  return pcm;
}

}  // namespace runtime::sound
