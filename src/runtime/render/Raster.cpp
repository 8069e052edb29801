/*
 * Converts pixels between straight and premultiplied ARGB, and reads a backend's pixels into
 * memory when they are asked for. On the way in, the colour transform acts on straight colours
 * before alpha is multiplied in. The way back divides alpha out again, and rounding makes that
 * inexact for translucent pixels.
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
  auto c = [](double v) { return static_cast<uint32_t>(std::lround(v)); };
  return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace

void Raster::fetch() const {
  // The buffer is sized first because readPixels writes straight into it; an empty raster skips
  // the read but still counts as fetched.
  pixels_.assign(static_cast<size_t>(width) * height, 0);
  if (!empty()) image_->readPixels(width, height, pixels_.data());
  fetched_ = true;
}

Raster Raster::fromStraight(const std::vector<uint32_t>& argb, int width, int height, const ColorTransform& ct) {
  Raster r(width, height);
  bool identity = ct.isIdentity();
  std::vector<uint32_t>& out = r.pixels();
  // If argb is shorter than the raster, the remaining pixels stay transparent.
  for (size_t i = 0; i < out.size() && i < argb.size(); ++i)
    out[i] = premultiply(identity ? argb[i] : transformed(argb[i], ct));
  return r;
}

std::vector<uint32_t> Raster::toStraight() const {
  const std::vector<uint32_t>& in = pixels();
  std::vector<uint32_t> out(in.size());
  for (size_t i = 0; i < in.size(); ++i) out[i] = (in[i] & 0xFF000000u) | straightRgb(in[i]);
  return out;
}

uint32_t Raster::straightRgb(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  if (a == 255) return p & 0xFFFFFFu;  // what the divisions give, for most pixels of a picture
  // Adding a / 2 rounds to nearest: 200 at alpha 128 is stored as 100 and comes back as 199.
  auto un = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
  return (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

}  // namespace runtime
