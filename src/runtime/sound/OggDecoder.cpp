#include "runtime/sound/OggDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>

#include "runtime/sound/SoundData.h"

// The decoder sizes its setup tables in int: a hostile header overflows a size into a negative
// number, which reaches malloc as a size near 2^64, or asks for many large tables. What one
// stream's decoder allocates is bounded instead (real streams need well under a megabyte); a
// refused allocation is the decoder's own out-of-memory error, which it checks after every table.
namespace runtime::sound {
namespace {
constexpr std::size_t kDecoderMemoryBound = std::size_t{64} << 20;
thread_local std::size_t decoderMemoryLeft = kDecoderMemoryBound;

// Every block the decoder holds while one stream is decoded. Some of its error paths return
// without freeing a temporary table (a sparse codebook's lengths); what is left when the stream
// is closed is freed then.
thread_local std::unordered_set<void*>* decoderBlocks = nullptr;

void* boundedDecoderAlloc(std::size_t size) {
  if (size > decoderMemoryLeft) return nullptr;
  decoderMemoryLeft -= size;
  void* block = std::malloc(size);
  if (block && decoderBlocks) decoderBlocks->insert(block);
  return block;
}

void boundedDecoderFree(void* block) {
  if (block && decoderBlocks) decoderBlocks->erase(block);
  std::free(block);
}

// Holds the blocks of one decode; frees what the decoder left once it is done.
class DecoderBlocks {
 public:
  DecoderBlocks() { decoderBlocks = &blocks_; }
  ~DecoderBlocks() {
    decoderBlocks = nullptr;
    for (void* block : blocks_) std::free(block);
  }
  DecoderBlocks(const DecoderBlocks&) = delete;
  DecoderBlocks& operator=(const DecoderBlocks&) = delete;

 private:
  std::unordered_set<void*> blocks_;
};

// The decoder casts floor() of its codebook arithmetic to int; a hostile codebook (tens of
// thousands of dimensions) makes that infinite, which is no int. Such a value is held within
// +-2^30 (NaN as 0), so the cast is defined, and noted: the stream is then refused as soon as its
// setup is read, before any audio is decoded. Real codebooks never come near it.
constexpr double kFloorBound = 1 << 30;
thread_local bool decoderArithmeticOverflowed = false;

double boundedDecoderFloor(double x) {
  if (!(x == x) || x < -kFloorBound || x > kFloorBound) {
    decoderArithmeticOverflowed = true;
    return !(x == x) ? 0 : std::clamp(x, -kFloorBound, kFloorBound);
  }
  return std::floor(x);
}
}  // namespace
}  // namespace runtime::sound

// The one translation unit that holds the decoder's implementation. Its C headers come first, so
// the malloc macro below renames only the decoder's own calls.
#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#define malloc(size) runtime::sound::boundedDecoderAlloc(size)
#define free(block) runtime::sound::boundedDecoderFree(block)
#define floor(x) runtime::sound::boundedDecoderFloor(x)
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
#undef malloc
#undef free
#undef floor

namespace runtime::sound {

namespace {

uint32_t littleEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

// The stream's second packet (the Vorbis comments), put together from the segments of its pages;
// what a cut-off file holds of it. None when a page before its end has no segments: stb would
// then read on with the segment table of the page before, where nothing can follow it.
std::optional<std::vector<std::uint8_t>> secondPacket(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> packet;
  int index = 0;
  std::size_t page = 0;
  while (page + 27 <= bytes.size() && std::memcmp(&bytes[page], "OggS", 4) == 0) {
    std::size_t segments = bytes[page + 26];
    if (segments == 0) return std::nullopt;
    std::size_t data = page + 27 + segments;
    if (data > bytes.size()) break;
    for (std::size_t s = 0; s < segments; ++s) {
      std::size_t lacing = bytes[page + 27 + s];
      std::size_t end = std::min(data + lacing, bytes.size());
      if (index == 1) packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data), bytes.begin() + static_cast<std::ptrdiff_t>(end));
      data += lacing;
      if (lacing < 255 && index++ == 1) return packet;
      if (data >= bytes.size()) return packet;
    }
    page = data;
  }
  return packet;
}

}  // namespace

bool OggDecoder::commentsFitTheirPacket(const std::vector<std::uint8_t>& bytes) {
  // stb allocates each length the comments give before it reads them: they must fit in the packet.
  std::optional<std::vector<std::uint8_t>> second = secondPacket(bytes);
  if (!second) return false;
  const std::vector<std::uint8_t>& packet = *second;
  std::size_t at = 7;  // packet type and "vorbis"
  auto take = [&](std::size_t count) {
    if (count > packet.size() - std::min(at, packet.size())) return false;
    at += count;
    return true;
  };
  if (packet.size() < at + 4) return true;  // no comments to read: stb reports what is wrong
  std::size_t vendor = littleEndian32(packet, at);
  if (!take(4) || !take(vendor) || !take(4)) return false;
  std::size_t comments = littleEndian32(packet, at - 4);
  if (comments > (packet.size() - at) / 4) return false;
  for (std::size_t i = 0; i < comments; ++i) {
    if (!take(4)) return false;
    if (!take(littleEndian32(packet, at - 4))) return false;
  }
  return true;
}

bool OggDecoder::looksLikeOgg(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

DecodedPcm OggDecoder::decode(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw SoundFormatError("OGG file too large");
  if (!commentsFitTheirPacket(bytes)) throw SoundFormatError("OGG comments are longer than their packet");
  decoderMemoryLeft = kDecoderMemoryBound;
  decoderArithmeticOverflowed = false;
  DecoderBlocks blocks;  // outlives the stream below
  int error = 0;
  std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> stream(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr), &stb_vorbis_close);
  if (decoderArithmeticOverflowed) throw SoundFormatError("OGG codebook values out of range (invalid setup)");
  if (!stream) throw SoundFormatError("not a readable OGG Vorbis stream");
  stb_vorbis_info info = stb_vorbis_get_info(stream.get());
  DecodedPcm pcm;
  pcm.channels = info.channels;
  pcm.rate = static_cast<int>(std::min<unsigned>(info.sample_rate, std::numeric_limits<int>::max()));
  if (pcm.channels != 1 && pcm.channels != 2) {
    throw SoundFormatError("OGG has " + std::to_string(pcm.channels) + " channels, expected 1 or 2");
  }
  SoundData::checkFits(0, pcm.rate);
  const auto channels = static_cast<std::size_t>(pcm.channels);
  // Straight into the kept samples, sized once from the stream's own length, so decoding never
  // holds a second copy (a browser's memory never shrinks back after a peak). The length comes
  // from the last page: trusted for the reserve only up to the longest sound allowed.
  auto longest = static_cast<std::size_t>(SoundData::kMaxSeconds * pcm.rate);
  pcm.samples.reserve(std::min<std::size_t>(stb_vorbis_stream_length_in_samples(stream.get()), longest) * channels);
  // Decoded in steps, so a small file that would unpack into hours is refused on the way.
  std::vector<short> chunk(4096 * channels);
  std::size_t frames = 0;
  for (;;) {
    int got = stb_vorbis_get_samples_short_interleaved(stream.get(), pcm.channels, chunk.data(), static_cast<int>(chunk.size()));
    if (got <= 0) break;
    frames += static_cast<std::size_t>(got);
    SoundData::checkFits(frames, pcm.rate);
    pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(got) * channels));
  }
  return pcm;
}

}  // namespace runtime::sound
