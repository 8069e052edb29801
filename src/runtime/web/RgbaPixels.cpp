/*
 * Converts pixels both ways in the words they already occupy, and cuts an area into bands for a
 * small buffer. Each word is unpacked into four bytes before it is written over, and memcpy fixes
 * the bytes' order in memory whatever the machine's.
 */
#include "runtime/web/RgbaPixels.h"

#include <algorithm>
#include <cstring>

namespace runtime::web {

namespace {
// c * a / 255 rounded to nearest, without a division (exact for 8-bit c and a).
uint32_t premultiplied(uint32_t c, uint32_t a) {
  // For c = 200, a = 128: t = 25728, and (25728 + 100) >> 8 = 100, as 100.39 rounds.
  uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}
}  // namespace

void RgbaPixels::pixelsToRgbaInPlace(Raster& raster) {
  for (uint32_t& word : raster.pixels()) {
    uint32_t rgb = Raster::straightRgb(word);
    const uint8_t p[4] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                          static_cast<uint8_t>(word >> 24)};
    std::memcpy(&word, p, 4);
  }
}

void RgbaPixels::rgbaToPixelsInPlace(Raster& raster) {
  std::vector<uint32_t>& pixels = raster.pixels();
  rgbaToPixelsInPlace(pixels.data(), pixels.size());
}

void RgbaPixels::rgbaToPixelsInPlace(uint32_t* words, size_t count) {
  for (uint32_t* at = words; at != words + count; ++at) {
    uint32_t& word = *at;
    uint8_t p[4];
    std::memcpy(p, &word, 4);
    uint32_t a = p[3];
    // Most pixels of art are opaque or clear.
    if (a == 255) {
      word = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
      continue;
    }
    if (a == 0) {
      word = 0;
      continue;
    }
    word = (a << 24) | (premultiplied(p[0], a) << 16) | (premultiplied(p[1], a) << 8) | premultiplied(p[2], a);
  }
}

std::vector<PixelRect> RgbaPixels::bands(const PixelRect& area, int max_pixels) {
  std::vector<PixelRect> out;
  if (area.empty()) return out;
  int width = area.x1 - area.x0;
  // 1000 pixels at width 300 give 3 rows a band; a width over max_pixels still gives one. The
  // empty check above keeps the width from being zero here.
  int rows = std::max(1, max_pixels / width);
  for (int y = area.y0; y < area.y1; y += rows) out.push_back({area.x0, y, area.x1, std::min(area.y1, y + rows)});
  return out;
}

}  // namespace runtime::web
