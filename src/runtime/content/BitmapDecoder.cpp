#include "runtime/content/BitmapDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// stb copies empty PNG chunks with memcpy(nullptr, p, 0): harmless, but a sanitized build
// would stop on it, so that one check is left out of stb's own functions.
#ifdef __clang__
#pragma clang attribute push(__attribute__((no_sanitize("nonnull-attribute"))), apply_to = function)
#endif
#include <stb_image.h>
#ifdef __clang__
#pragma clang attribute pop
#endif

#include <fstream>
#include <limits>
#include <iterator>
#include <vector>

#include "runtime/content/BaselineJpegDecoder.h"
#include "runtime/content/ContentLimits.h"

namespace runtime {

namespace {

uint32_t bigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// stb grows its buffer to what a chunk claims before it reads it: a claimed 2 GB chunk in a tiny
// file would be allocated. The data of every chunk whose length and type can be read must lie
// within the file (a missing CRC at the very end is left to stb).
bool chunksLieWithinTheFile(const std::vector<unsigned char>& bytes) {
  std::size_t at = 8;  // the signature
  while (at + 8 <= bytes.size()) {
    std::size_t length = bigEndian32(&bytes[at]);
    if (length > bytes.size() - at - 8) return false;
    at += 12 + length;
  }
  return true;
}

// Pictures wider, taller or larger than a bitmap may be are refused before they are decoded.
Result<void> withinBitmapLimits(int w, int h, const std::string& name) {
  if (w > ContentLimits::kMaxSide || h > ContentLimits::kMaxSide) {
    return Failure{"'" + name + "' is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; a bitmap is at most " +
                   std::to_string(ContentLimits::kMaxSide) + " pixels wide and high"};
  }
  if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 > ContentLimits::kMaxBitmapBytes) {
    return Failure{"'" + name + "' is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, " +
                   std::to_string((static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) >> 20) +
                   " MiB decoded; a bitmap takes at most " + std::to_string(ContentLimits::kMaxBitmapBytes >> 20) +
                   " MiB (4096 x 4096 pixels)"};
  }
  return {};
}

}  // namespace

Result<BitmapDataPtr> BitmapDecoder::decodePng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure{"cannot read '" + path + "'"};
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  return decodePngBytes(bytes, path);
}

Result<BitmapDataPtr> BitmapDecoder::decodePngBytes(const std::vector<unsigned char>& bytes, const std::string& name) {
  const std::string what = "'" + name + "' is not a PNG image we can read (";
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return Failure{what + "too large)"};
  }
  int w = 0, h = 0, channels = 0;
  const int size = static_cast<int>(bytes.size());
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    return Failure{what + stbi_failure_reason() + ")"};
  }
  if (!chunksLieWithinTheFile(bytes)) {
    return Failure{what + "a chunk runs past the end of the file)"};
  }
  if (Result<void> fits = withinBitmapLimits(w, h, name); !fits) return Failure{fits.reason()};
  unsigned char* rgba = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!rgba) {
    return Failure{what + stbi_failure_reason() + ")"};
  }
  auto data = std::make_shared<BitmapData>(w, h, true, 0);
  BitmapData::classInfo().prepare(*data);
  std::vector<uint32_t>& px = data->pixels();
  for (std::size_t i = 0; i < px.size(); ++i) {
    const unsigned char* p = rgba + i * 4;
    px[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
  }
  stbi_image_free(rgba);
  return data;
}

bool BitmapDecoder::looksLikeJpeg(const std::vector<unsigned char>& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

Result<BitmapDataPtr> BitmapDecoder::decodeJpegBytes(const std::vector<unsigned char>& bytes, const std::string& name) {
  const std::string what = "'" + name + "' is not a JPEG image we can read (";
  BaselineJpegDecoder decoder(bytes);
  std::string reason;
  if (!decoder.readHeader(reason)) {
    return Failure{what + reason + ")"};
  }
  if (Result<void> fits = withinBitmapLimits(decoder.width(), decoder.height(), name); !fits) return Failure{fits.reason()};
  auto data = std::make_shared<BitmapData>(decoder.width(), decoder.height(), true, 0);
  BitmapData::classInfo().prepare(*data);
  if (!decoder.decode(data->pixels(), reason)) {
    return Failure{what + reason + ")"};
  }
  return data;
}

}  // namespace runtime
