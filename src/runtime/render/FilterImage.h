#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace runtime {

// Pixels a filter works on: premultiplied RGBA floats in 0..1, rows packed, four to a pixel. Made
// from and written back to each backend's own layout, so both run the very same filter code.
struct FilterImage {
  int width = 0;
  int height = 0;
  std::vector<float> rgba;

  FilterImage() = default;
  FilterImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0.0f) {}

  float* pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const float* pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }

  // Cairo's ARGB32: premultiplied, one native-endian 0xAARRGGBB word a pixel, rows `stride` bytes apart.
  static FilterImage fromPremultipliedArgb(const unsigned char* data, int w, int h, int stride);
  void toPremultipliedArgb(unsigned char* data, int stride) const;
  // A canvas's image data: straight R, G, B, A bytes.
  static FilterImage fromStraightRgba(const uint8_t* data, int w, int h);
  void toStraightRgba(uint8_t* data) const;
};

}  // namespace runtime
