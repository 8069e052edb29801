#pragma once

#include "runtime/render/GlowStyle.h"
#include "runtime/render/Raster.h"

namespace runtime {

// Applies a glow to a raster: the alpha of the source is box-blurred (one pass per quality
// step), scaled by the strength and painted in the glow colour under the source (an outer
// glow) or over it inside its shape (an inner one). The result is larger than the source by
// the reach of the blur and keeps the source's drawing coordinates through its origin.
class GlowEffect {
 public:
  static Raster apply(const Raster& source, const GlowStyle& glow);
  // How far, in pixels, a glow reaches beyond its source on each axis.
  static int reachX(const GlowStyle& glow);
  static int reachY(const GlowStyle& glow);
};

}  // namespace runtime
