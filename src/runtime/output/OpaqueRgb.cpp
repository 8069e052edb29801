/*
 * Flattens either pixel layout to packed RGB over white, reading the channels through byte offsets
 * found once per image; an invalid view gives an empty vector.
 */
#include "runtime/output/OpaqueRgb.h"

#include <algorithm>
#include <cstring>

namespace runtime::output {

namespace {

struct Offsets {
  int r, g, b, a;
};

// Byte offsets of the channels within one pixel of the layout on this machine.
Offsets offsetsOf(PixelLayout layout) {
  if (layout == PixelLayout::Rgba8888) return {0, 1, 2, 3};
  // Each byte's value names its channel, so its place in memory gives the offset: a little-endian
  // machine stores 3, 2, 1, 0, hence b=0, g=1, r=2, a=3.
  const std::uint32_t probe = 0x00010203u;  // A=0, R=1, G=2, B=3
  std::uint8_t bytes[4];
  std::memcpy(bytes, &probe, 4);
  Offsets o{};
  for (int i = 0; i < 4; ++i) {
    if (bytes[i] == 0) o.a = i;
    if (bytes[i] == 1) o.r = i;
    if (bytes[i] == 2) o.g = i;
    if (bytes[i] == 3) o.b = i;
  }
  return o;
}

}  // namespace

std::vector<std::uint8_t> OpaqueRgb::of(const ImageView& image) {
  if (!image.valid()) return {};
  const bool premultiplied = image.layout == PixelLayout::Argb32Premultiplied;
  const Offsets c = offsetsOf(image.layout);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* src = image.data + static_cast<std::size_t>(y) * image.stride;
    std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * image.width * 3;
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = src + x * 4;
      const int a = p[c.a];
      const int channels[3] = {c.r, c.g, c.b};
      for (int i = 0; i < 3; ++i) {
        // White adds 255 - a to the premultiplied colour. Straight 200 at alpha 128 becomes 100,
        // then 227. The min() catches premultiplied colours larger than their alpha, which would
        // wrap in a byte.
        int colour = premultiplied ? p[channels[i]] : (p[channels[i]] * a + 127) / 255;
        dst[x * 3 + i] = static_cast<std::uint8_t>(std::min(255, colour + 255 - a));
      }
    }
  }
  return out;
}

}  // namespace runtime::output
