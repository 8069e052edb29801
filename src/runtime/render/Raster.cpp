/*
 * Converts pixels between straight colours and the premultiplied form a raster stores. The colour
 * transform runs before premultiplying, so it sees straight colours. Rounding to 8 bits makes the
 * way back inexact, and fully transparent pixels lose their colour.
 */
#include "runtime/render/Raster.h"

#include <cmath>

namespace runtime {

namespace {

uint32_t premultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
}

uint32_t transformed(uint32_t p, const ColorTransform& ct) {
  double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF, a = p >> 24;
  ct.apply(r, g, b, a);
  // Results must lie in 0..255, or they would spill into the next channel.
  auto c = [](double v) { return static_cast<uint32_t>(std::lround(v)); };
  return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace

Raster Raster::fromStraight(const std::vector<uint32_t>& argb, int width, int height, const ColorTransform& ct) {
  Raster r(width, height);
  bool identity = ct.isIdentity();
  // Stops at the shorter side: missing input leaves transparent pixels, surplus input is ignored.
  for (size_t i = 0; i < r.pixels.size() && i < argb.size(); ++i)
    r.pixels[i] = premultiply(identity ? argb[i] : transformed(argb[i], ct));
  return r;
}

std::vector<uint32_t> Raster::toStraight() const {
  std::vector<uint32_t> out(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) out[i] = (pixels[i] & 0xFF000000u) | straightRgb(pixels[i]);
  return out;
}

uint32_t Raster::straightRgb(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  // A channel of 200 at alpha 128 is stored as 100 and comes back as (25500 + 64) / 128 = 199.
  auto un = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
  return (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

}  // namespace runtime
