#include "runtime/sound/OggDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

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

namespace {
// Ten minutes at 48 kHz: more than any sound of a game needs up front.
constexpr std::size_t kMostFramesReserved = 10 * 60 * 48000;
}  // namespace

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
  if (pcm.channels != 1 && pcm.channels != 2)
    throw SoundFormatError("OGG has " + std::to_string(pcm.channels) + " channels, expected 1 or 2");
  const auto channels = static_cast<std::size_t>(pcm.channels);
  // Straight into the kept samples, sized once from the stream's own length, so decoding never
  // holds a second copy (a browser's memory never shrinks back after a peak). The length comes
  // from the last page and is only trusted up to what a real sound could hold.
  std::size_t expected = stb_vorbis_stream_length_in_samples(stream.get());
  pcm.samples.reserve(std::min(expected, kMostFramesReserved) * channels);
  std::vector<short> chunk(4096 * channels);
  for (;;) {
    int got = stb_vorbis_get_samples_short_interleaved(stream.get(), pcm.channels, chunk.data(), static_cast<int>(chunk.size()));
    if (got <= 0) break;
    pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(got) * channels));
  }
  return pcm;
}

}  // namespace runtime::sound
