#pragma once

#include <cstdint>

#include "runtime/geom/ColorTransform.h"

namespace runtime {

// A straight (not premultiplied) colour, every channel in 0..1.
struct Color {
  double r = 0, g = 0, b = 0, a = 1;

  bool operator==(const Color&) const = default;

  // From 0xRRGGBB and an alpha in 0..1.
  static Color fromRgb(uint32_t rgb, double alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
  }
  Color withAlphaScaled(double k) const { return {r, g, b, a * k}; }
  // The colour a colour transform gives (its offsets are in 0..255 units).
  Color transformed(const ColorTransform& t) const {
    double rr = r * 255, gg = g * 255, bb = b * 255, aa = a * 255;
    t.apply(rr, gg, bb, aa);
    return {rr / 255, gg / 255, bb / 255, aa / 255};
  }
};

}  // namespace runtime
