/*
 * Walks the chunks of a RIFF/WAVE byte buffer and converts the first data chunk to 16-bit samples.
 * decode needs a format chunk before the data: readFormat extracts its fields, checkFormat refuses
 * what the sample readers cannot handle, and readSamples then relies on those checked values for
 * its strides and divisions. Chunks of other kinds are skipped by their stated size. Failures are
 * thrown as SoundFormatError, without the file's name.
 */
#include "runtime/sound/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/sound/SoundData.h"

namespace runtime::sound {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Assembles the value byte by byte, so it works at unaligned addresses and on a host of either
// byte order. The casts come before the shifts because a byte promoted to int could overflow when
// shifted by 24.
std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t readU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  int blockAlign = 0;
};

Format readFormat(const std::uint8_t* p, std::uint32_t size) {
  // The fields read below end at byte 16; the caller has already made sure that size bytes are
  // present.
  if (size < 16) throw SoundFormatError("WAV format chunk is too short");
  Format f;
  f.tag = readU16(p);
  f.channels = readU16(p + 2);
  // A stored rate above the int range turns negative here, and checkFormat refuses it as not
  // positive.
  f.rate = static_cast<int>(readU32(p + 4));
  f.blockAlign = readU16(p + 12);
  f.bits = readU16(p + 14);
  // The extensible form carries the real format code in the first two bytes of its GUID.
  if (f.tag == kFormatExtensible && size >= 26) f.tag = readU16(p + 24);
  return f;
}

void checkFormat(const Format& f) {
  if (f.tag != kFormatPcm && f.tag != kFormatFloat)
    throw SoundFormatError("WAV is neither integer nor float PCM (format " + std::to_string(f.tag) + ")");
  if (f.channels != 1 && f.channels != 2)
    throw SoundFormatError("WAV has " + std::to_string(f.channels) + " channels, expected 1 or 2");
  if (f.tag == kFormatPcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
    throw SoundFormatError("WAV has " + std::to_string(f.bits) + " bits per sample, expected 8, 16, 24 or 32");
  if (f.tag == kFormatFloat && f.bits != 32 && f.bits != 64)
    throw SoundFormatError("float WAV has " + std::to_string(f.bits) + " bits per sample, expected 32 or 64");
  if (f.rate <= 0 || f.rate > 384000) throw SoundFormatError("WAV has an impossible sample rate");
  // Guarantees that samples are packed without padding, as readSamples assumes, and that
  // blockAlign is not zero when it divides by it. Stereo 16-bit must give 2 * 16 / 8 = 4.
  if (f.blockAlign != f.channels * f.bits / 8) throw SoundFormatError("WAV block size does not match its format");
}

// A float sample in -1..1 (clamped; NaN is silence) as 16 bits.
std::int16_t fromFloat(double v) {
  if (!(v == v)) return 0;
  // Full scale 1.0 gives 32768, which does not fit, so it is clamped to 32767; 0.5 gives 16384.
  return static_cast<std::int16_t>(std::lround(std::clamp(v * 32768.0, -32768.0, 32767.0)));
}

std::int16_t floatSample(const std::uint8_t* p, int bits) {
  if (bits == 32) {
    std::uint32_t raw = readU32(p);
    float v;
    // Copies the bits instead of casting the pointer, which would break the aliasing rules.
    std::memcpy(&v, &raw, sizeof v);
    return fromFloat(v);
  }
  std::uint64_t raw = static_cast<std::uint64_t>(readU32(p)) | (static_cast<std::uint64_t>(readU32(p + 4)) << 32);
  double v;
  std::memcpy(&v, &raw, sizeof v);
  return fromFloat(v);
}

// One sample as 16 bits: 8-bit is unsigned, widened to the top byte (0 -> -32768, 128 -> 0,
// 255 -> 32512); wider integers keep their top 16 bits (little-endian: the last two bytes).
std::int16_t sampleAt(const std::uint8_t* p, const Format& f) {
  if (f.tag == kFormatFloat) return floatSample(p, f.bits);
  if (f.bits == 8) return static_cast<std::int16_t>((p[0] - 128) * 256);
  // Offset of the upper two bytes: 0 for 16 bits, 1 for 24, 2 for 32. The lower bytes are cut off,
  // not rounded.
  std::size_t top = static_cast<std::size_t>(f.bits / 8 - 2);
  return static_cast<std::int16_t>(readU16(p + top));
}

std::vector<std::int16_t> readSamples(const std::uint8_t* p, std::size_t bytes, const Format& f) {
  std::size_t frames = bytes / static_cast<std::size_t>(f.blockAlign);  // a torn last frame is dropped
  std::size_t count = frames * static_cast<std::size_t>(f.channels);
  std::size_t width = static_cast<std::size_t>(f.bits / 8);
  std::vector<std::int16_t> out(count);
  // Channels stay interleaved as in the file, so one index steps through left and right alike.
  for (std::size_t i = 0; i < count; ++i) out[i] = sampleAt(p + i * width, f);
  return out;
}

}  // namespace

bool WavDecoder::looksLikeWav(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

DecodedPcm WavDecoder::decode(const std::vector<std::uint8_t>& bytes) {
  if (!looksLikeWav(bytes)) throw SoundFormatError("not a RIFF/WAVE file");
  const std::uint8_t* base = bytes.data();
  const std::size_t size = bytes.size();
  // Chunks start after the 12 bytes that looksLikeWav checked: RIFF, a size that is not used, and
  // WAVE.
  std::size_t at = 12;
  bool haveFormat = false;
  Format format;
  // A full 8-byte chunk header must remain, which also keeps the subtraction for available from
  // going below zero.
  while (at + 8 <= size) {
    const std::uint8_t* chunk = base + at;
    std::uint32_t chunkSize = readU32(chunk + 4);
    std::size_t bodyAt = at + 8;
    std::size_t available = size - bodyAt;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize > available) throw SoundFormatError("WAV format chunk is cut off");
      format = readFormat(base + bodyAt, chunkSize);
      checkFormat(format);
      // A later format chunk replaces an earlier one as long as no data chunk has been met.
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) throw SoundFormatError("WAV data comes before its format chunk");
      // Writers that stream often leave the size unknown (or too big): keep what is there.
      std::size_t dataBytes = chunkSize > available ? available : chunkSize;
      DecodedPcm pcm;
      pcm.channels = format.channels;
      pcm.rate = format.rate;
      pcm.samples = readSamples(base + bodyAt, dataBytes, format);
      return pcm;
    }
    // A 5-byte chunk at 12 has its body at 20 and a pad byte at 25, so the next header is at 26.
    at = bodyAt + chunkSize + (chunkSize & 1u);  // chunks are padded to an even size
  }
  throw SoundFormatError(haveFormat ? "WAV has no data chunk" : "WAV has no format chunk");
}

}  // namespace runtime::sound
