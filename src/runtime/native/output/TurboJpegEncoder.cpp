/*
 * Turns an image view into JPEG bytes, flattening transparency first because JPEG has no alpha.
 * encode looks up the channel order, scans the alpha bytes, and only when one is below 255
 * compresses a copy laid over white instead of the caller's pixels. Failures come back as text in
 * the result's error.
 */
#include "runtime/native/output/TurboJpegEncoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace runtime::native::output {

using runtime::output::ImageView;
using runtime::output::JpegResult;
using runtime::output::PixelLayout;

namespace {

// Byte offsets of R, G, B, A within one pixel of the layout on this machine.
struct Channels {
  int r, g, b, a;
  int tjFormat;
};

// The premultiplied layout is a native-endian 32-bit word with alpha on top, so on a little-endian
// machine its bytes lie in memory as B, G, R, A.
Channels channelsOf(PixelLayout layout) {
  if (layout == PixelLayout::Rgba8888) return {0, 1, 2, 3, TJPF_RGBA};
  if constexpr (std::endian::native == std::endian::little) return {2, 1, 0, 3, TJPF_BGRA};
  else return {1, 2, 3, 0, TJPF_ARGB};
}

bool fullyOpaque(const ImageView& image, const Channels& c) {
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.data + static_cast<std::size_t>(y) * image.stride;
    for (int x = 0; x < image.width; ++x)
      if (row[x * 4 + c.a] != 255) return false;
  }
  return true;
}

// A copy with every pixel laid over white, in the same layout.
std::vector<std::uint8_t> overWhite(const ImageView& image, const Channels& c) {
  const bool premultiplied = image.layout == PixelLayout::Argb32Premultiplied;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* src = image.data + static_cast<std::size_t>(y) * image.stride;
    std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * image.width * 4;
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = src + x * 4;
      std::uint8_t* q = dst + x * 4;
      int a = p[c.a];
      for (int ch : {c.r, c.g, c.b}) {
        // Straight colour 200 at alpha 128 gives (200 * 128 + 127) / 255 = 100, and white adds 255
        // - 128, so 227 is stored. A premultiplied pixel already holds the 100.
        int colour = premultiplied ? p[ch] : (p[ch] * a + 127) / 255;
        // The cap matters for a premultiplied pixel whose colour exceeds its alpha; without it the
        // byte would wrap round to a dark value.
        q[ch] = static_cast<std::uint8_t>(std::min(255, colour + 255 - a));
      }
      q[c.a] = 255;
    }
  }
  return out;
}

struct HandleCloser {
  void operator()(void* h) const { tjDestroy(h); }
};

}  // namespace

JpegResult TurboJpegEncoder::encode(const ImageView& image, int quality) {
  JpegResult result;
  if (!image.valid()) {
    result.error = "no image to encode";
    return result;
  }
  const Channels c = channelsOf(image.layout);
  std::vector<std::uint8_t> flattened;
  const std::uint8_t* pixels = image.data;
  int pitch = image.stride;
  if (!fullyOpaque(image, c)) {
    flattened = overWhite(image, c);
    pixels = flattened.data();
    pitch = image.width * 4;
  }
  std::unique_ptr<void, HandleCloser> handle(tjInitCompress());
  if (!handle) {
    result.error = "cannot start the JPEG encoder";
    return result;
  }
  // Starting from null lets the library allocate the output, which must go back through tjFree, on
  // failure as well.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  int rc = tjCompress2(handle.get(), pixels, image.width, pitch, image.height, c.tjFormat, &jpeg, &size, TJSAMP_444,
                       std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT);
  if (rc != 0) {
    result.error = std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle.get());
  } else {
    result.bytes.assign(jpeg, jpeg + size);
  }
  tjFree(jpeg);
  return result;
}

}  // namespace runtime::native::output
