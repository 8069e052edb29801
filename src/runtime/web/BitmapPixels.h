#pragma once

#include <cstdint>
#include <vector>

#include "runtime/geom/ColorTransform.h"

namespace runtime::web {

// Bitmap pixels (straight 0xAARRGGBB) to and from the straight RGBA bytes of a canvas.
class BitmapPixels {
 public:
  static std::vector<uint8_t> toRgba(const std::vector<uint32_t>& argb, const ColorTransform& ct);
  // `opaque` bitmaps keep full alpha whatever was drawn on them.
  static std::vector<uint32_t> fromRgba(const std::vector<uint8_t>& rgba, bool transparent);
};

}  // namespace runtime::web
