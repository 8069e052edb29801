#pragma once

#include <cstdint>

namespace runtime::output {

// How the pixels of an image lie in memory.
enum class PixelLayout {
  // Bytes R, G, B, A; colours not premultiplied.
  Rgba8888,
  // One native-endian 32-bit word per pixel, 0xAARRGGBB, colours premultiplied by alpha
  // (the layout of cairo's ARGB32 image surfaces).
  Argb32Premultiplied,
};

// A borrowed view of pixels; the owner keeps them alive while the view is used.
struct ImageView {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes from one row to the next
  PixelLayout layout = PixelLayout::Argb32Premultiplied;

  bool valid() const { return data && width > 0 && height > 0 && stride >= width * 4; }
};

}  // namespace runtime::output
