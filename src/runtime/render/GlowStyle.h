#pragma once

#include <cstdint>

namespace runtime {

// A glow around (or inside) a rendering: its colour and alpha, the blur box in pixels on
// each axis, how much the blurred edge is strengthened, and the number of blur passes.
struct GlowStyle {
  uint32_t color = 0xFF0000;  // 0xRRGGBB
  double alpha = 1;
  double blurX = 6;
  double blurY = 6;
  double strength = 2;
  int quality = 1;
  bool inner = false;
  bool knockout = false;
  bool operator==(const GlowStyle&) const = default;
};

}  // namespace runtime
