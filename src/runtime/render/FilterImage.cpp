/*
 * Converts between the float pixels that filters work on and two 8-bit layouts, packed
 * premultiplied words and straight bytes. Writing back clamps and rounds, so values outside 0..1
 * still fit a byte.
 */
#include "runtime/render/FilterImage.h"

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

// Clamped before the cast, which would wrap otherwise: 1.2 gives 255, and 0.5 gives 127.5, rounded
// to 128.
uint8_t byteOf(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

FilterImage FilterImage::fromPremultipliedArgb(const unsigned char* data, int w, int h, int stride) {
  FilterImage image(w, h);
  for (int y = 0; y < h; ++y) {
    // The stride counts bytes, so it is applied before the cast to words.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      float* p = image.pixel(x, y);
      // Shifts of 16, 8 and 0 take red, green and blue in turn.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<float>((row[x] >> (16 - 8 * c)) & 0xFF) / 255.0f;
      p[3] = static_cast<float>(row[x] >> 24) / 255.0f;
    }
  }
  return image;
}

void FilterImage::toPremultipliedArgb(unsigned char* data, int stride) const {
  for (int y = 0; y < height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const float* p = pixel(x, y);
      uint32_t a = byteOf(p[3]);
      // A colour channel never exceeds its alpha in premultiplied pixels.
      auto channel = [&](float v) { return std::min<uint32_t>(byteOf(v), a); };
      row[x] = (a << 24) | (channel(p[0]) << 16) | (channel(p[1]) << 8) | channel(p[2]);
    }
  }
}

FilterImage FilterImage::fromStraightRgba(const uint8_t* data, int w, int h) {
  FilterImage image(w, h);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    float a = static_cast<float>(data[i + 3]) / 255.0f;
    for (int c = 0; c < 3; ++c) image.rgba[i + c] = static_cast<float>(data[i + c]) / 255.0f * a;
    image.rgba[i + 3] = a;
  }
  return image;
}

void FilterImage::toStraightRgba(uint8_t* data) const {
  for (size_t i = 0; i < rgba.size(); i += 4) {
    float a = std::clamp(rgba[i + 3], 0.0f, 1.0f);
    // Without alpha there is no colour to recover, so black is written instead of dividing by
    // zero. A red of 0.25 at alpha 0.5 becomes 128.
    for (int c = 0; c < 3; ++c) data[i + c] = a > 0 ? byteOf(rgba[i + c] / a) : 0;
    data[i + 3] = byteOf(a);
  }
}

}  // namespace runtime
