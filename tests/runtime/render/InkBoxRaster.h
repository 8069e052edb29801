#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/art/VectorArt.h"
#include "runtime/render/Raster.h"

namespace test_support {

// A drawing library in miniature, for the renderer's tests: art becomes its ink box under `m`,
// filled with its first item's colour (premultiplied, colour transform applied).
inline runtime::Raster inkBoxRaster(const runtime::VectorArt& art, const runtime::Matrix& m,
                                    const runtime::ColorTransform& ct) {
  runtime::Rectangle r = m.apply(art.inkBounds());
  int l = static_cast<int>(std::floor(r.x)), t = static_cast<int>(std::floor(r.y));
  runtime::Raster out(static_cast<int>(std::ceil(r.right())) - l, static_cast<int>(std::ceil(r.bottom())) - t, l, t);
  runtime::Color c = art.items().front().fill->color.transformed(ct);
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v * 255)); };
  std::fill(out.pixels().begin(), out.pixels().end(),
            (byte(c.a) << 24) | (byte(c.r * c.a) << 16) | (byte(c.g * c.a) << 8) | byte(c.b * c.a));
  return out;
}

}  // namespace test_support
