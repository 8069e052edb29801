/*
 * Converts between packed ARGB pixels and RGBA bytes, applying a colour transform on the way out
 * only. Both directions keep the pixel order.
 */
#include "runtime/web/BitmapPixels.h"

#include <algorithm>

namespace runtime::web {

std::vector<uint8_t> BitmapPixels::toRgba(const std::vector<uint32_t>& argb, const ColorTransform& ct) {
  std::vector<uint8_t> out(argb.size() * 4);
  const bool plain = ct.isIdentity();
  for (size_t i = 0; i < argb.size(); ++i) {
    uint32_t p = argb[i];
    double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF, a = p >> 24;
    if (!plain) ct.apply(r, g, b, a);
    // Adding 0.5 after the clamp rounds to nearest, and 255.5 still truncates to 255.
    auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
    out[i * 4] = byte(r);
    out[i * 4 + 1] = byte(g);
    out[i * 4 + 2] = byte(b);
    out[i * 4 + 3] = byte(a);
  }
  return out;
}

std::vector<uint32_t> BitmapPixels::fromRgba(const std::vector<uint8_t>& rgba, bool transparent) {
  // Bytes beyond the last whole group of four are ignored.
  std::vector<uint32_t> out(rgba.size() / 4);
  for (size_t i = 0; i < out.size(); ++i) {
    // Without transparency the alpha byte read is replaced by 255.
    uint32_t a = transparent ? rgba[i * 4 + 3] : 0xFF;
    out[i] = (a << 24) | (uint32_t{rgba[i * 4]} << 16) | (uint32_t{rgba[i * 4 + 1]} << 8) | rgba[i * 4 + 2];
  }
  return out;
}

}  // namespace runtime::web
