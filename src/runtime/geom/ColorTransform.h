#pragma once

#include <algorithm>
#include <cstdint>

namespace runtime {

// Per-channel multipliers and offsets (offsets in 0..255 units), applied to paint colours.
struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  bool operator==(const ColorTransform&) const = default;
  bool isIdentity() const { return *this == ColorTransform{}; }

  // A tint: every colour becomes `rgb` (0xRRGGBB) while alpha is kept.
  static ColorTransform tint(uint32_t rgb) {
    ColorTransform t;
    t.redMultiplier = t.greenMultiplier = t.blueMultiplier = 0;
    t.redOffset = (rgb >> 16) & 0xFF;
    t.greenOffset = (rgb >> 8) & 0xFF;
    t.blueOffset = rgb & 0xFF;
    return t;
  }
  // The colour this transform gives for the 0xRRGGBB colour it would paint over white (the offsets).
  uint32_t color() const {
    auto c = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)); };
    return (c(redOffset) << 16) | (c(greenOffset) << 8) | c(blueOffset);
  }

  // `outer` applied after this one (this is the inner, nearer the shape).
  ColorTransform concat(const ColorTransform& outer) const {
    ColorTransform r;
    r.redMultiplier = redMultiplier * outer.redMultiplier;
    r.greenMultiplier = greenMultiplier * outer.greenMultiplier;
    r.blueMultiplier = blueMultiplier * outer.blueMultiplier;
    r.alphaMultiplier = alphaMultiplier * outer.alphaMultiplier;
    r.redOffset = redOffset * outer.redMultiplier + outer.redOffset;
    r.greenOffset = greenOffset * outer.greenMultiplier + outer.greenOffset;
    r.blueOffset = blueOffset * outer.blueMultiplier + outer.blueOffset;
    r.alphaOffset = alphaOffset * outer.alphaMultiplier + outer.alphaOffset;
    return r;
  }

  // Applies to a straight (not premultiplied) 8-bit channel set.
  void apply(double& r, double& g, double& b, double& a) const {
    r = std::clamp(r * redMultiplier + redOffset, 0.0, 255.0);
    g = std::clamp(g * greenMultiplier + greenOffset, 0.0, 255.0);
    b = std::clamp(b * blueMultiplier + blueOffset, 0.0, 255.0);
    a = std::clamp(a * alphaMultiplier + alphaOffset, 0.0, 255.0);
  }
};

}  // namespace runtime
