#include "runtime/render/Compositor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace runtime {

namespace {

constexpr uint32_t kRedBlue = 0x00FF00FFu;

// Two channels at once (red and blue, or alpha and green), each x * k / 255 rounded.
uint32_t scaledPair(uint32_t pair, uint32_t k) {
  uint32_t t = pair * k + 0x00800080u;
  return ((t + ((t >> 8) & kRedBlue)) >> 8) & kRedBlue;
}

// Channel-wise saturated sum of two channel pairs.
uint32_t addPairSaturated(uint32_t x, uint32_t y) {
  uint32_t t = x + y;
  t |= 0x01000100u - ((t >> 8) & kRedBlue);
  return t & kRedBlue;
}

// The part of the target's pixels that `area` (drawing coordinates) covers, in raster columns/rows.
PixelRect rasterArea(const Raster& target, const PixelRect& area) {
  PixelRect r{area.x0 - target.originX, area.y0 - target.originY, area.x1 - target.originX, area.y1 - target.originY};
  return r.intersection({0, 0, target.width, target.height});
}

uint32_t* rowOf(Raster& r, int y) { return r.pixels().data() + static_cast<size_t>(y) * r.width; }
const uint32_t* rowOf(const Raster& r, int y) { return r.pixels().data() + static_cast<size_t>(y) * r.width; }

// A source pixel with transparent outside, as a filter tap reads it.
uint32_t tap(const Raster& s, int x, int y) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
  return s.pixels()[static_cast<size_t>(y) * s.width + x];
}

// Whether source coordinates lie near enough to the source to read it (and to be cast to int).
bool nearSource(const Raster& s, double u, double v) { return u > -2 && v > -2 && u < s.width + 2 && v < s.height + 2; }

uint32_t nearest(const Raster& s, double u, double v) {
  if (!nearSource(s, u, v)) return 0;
  return tap(s, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
}

// Red and blue, then alpha and green, each in a 32-bit lane: a lane holds a channel times a
// 16-bit weight, and the sum of four such, without carrying into the next.
uint64_t lanesOf(uint32_t p, int shift) {
  return (uint64_t{(p >> (shift + 16)) & 0xFF} << 32) | ((p >> shift) & 0xFF);
}

// The four taps weighted (the weights sum to 65536), each channel rounded to 8 bits.
uint32_t blend(const uint32_t (&p)[4], const uint32_t (&w)[4]) {
  if (p[0] == p[1] && p[0] == p[2] && p[0] == p[3]) return p[0];
  uint64_t rb = 0, ag = 0;
  for (int i = 0; i < 4; ++i) {
    rb += lanesOf(p[i], 0) * w[i];
    ag += lanesOf(p[i], 8) * w[i];
  }
  constexpr uint64_t kHalf = (uint64_t{32768} << 32) | 32768;
  constexpr uint64_t kLow = (uint64_t{0xFF} << 32) | 0xFF;
  rb = ((rb + kHalf) >> 16) & kLow;
  ag = ((ag + kHalf) >> 16) & kLow;
  return static_cast<uint32_t>(rb | (rb >> 16) | (ag << 8) | (ag >> 8));
}

// A source coordinate split into the tap before it and the weight (in 256ths) of the one after.
struct Tap {
  int at;
  uint32_t weight;
};

Tap tapOf(double c) {
  double f = std::floor(c);
  return {static_cast<int>(f), static_cast<uint32_t>((c - f) * 256.0)};
}

uint32_t bilinearAt(const Raster& s, Tap tx, Tap ty) {
  int x = tx.at, y = ty.at;
  uint32_t wx = tx.weight, wy = ty.weight;
  uint32_t w[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
  if (x >= 0 && y >= 0 && x + 1 < s.width && y + 1 < s.height) {
    // Inside the source, the four taps are read without a bounds check each.
    const uint32_t* row = s.pixels().data() + static_cast<size_t>(y) * s.width + x;
    return blend({row[0], row[1], row[s.width], row[s.width + 1]}, w);
  }
  return blend({tap(s, x, y), tap(s, x + 1, y), tap(s, x, y + 1), tap(s, x + 1, y + 1)}, w);
}

uint32_t bilinear(const Raster& s, double u, double v) {
  if (!nearSource(s, u, v)) return 0;
  return bilinearAt(s, tapOf(u), tapOf(v));
}

uint32_t overScaled(uint32_t p, uint32_t k, uint32_t dst) { return Compositor::over(k == 255 ? p : Compositor::scaled(p, k), dst); }

// Bilinear painting under a matrix without rotation or skew: a column's source column and
// weight are the same on every row, so they are worked out once.
void overAxisAligned(Raster& target, const Raster& source, const Matrix& inv, uint32_t k, const PixelRect& covered) {
  struct Column {
    Tap tap;
    bool near;
  };
  std::vector<Column> columns;
  columns.reserve(static_cast<size_t>(std::max(0, covered.x1 - covered.x0)));
  for (int x = covered.x0; x < covered.x1; ++x) {
    double u = inv.a * (x + 0.5) + inv.tx - 0.5;
    columns.push_back({tapOf(u), u > -2 && u < source.width + 2});
  }
  for (int y = covered.y0; y < covered.y1; ++y) {
    double v = inv.d * (y + 0.5) + inv.ty - 0.5;
    if (!(v > -2 && v < source.height + 2)) continue;
    Tap row = tapOf(v);
    uint32_t* d = rowOf(target, y - target.originY);
    for (int x = covered.x0; x < covered.x1; ++x) {
      const Column& c = columns[x - covered.x0];
      if (!c.near) continue;
      if (uint32_t p = bilinearAt(source, c.tap, row)) d[x - target.originX] = overScaled(p, k, d[x - target.originX]);
    }
  }
}

}  // namespace

uint32_t Compositor::alphaByte(double alpha) {
  // Cairo turns an alpha into 16 bits by truncation, pixman keeps the high byte.
  auto a16 = static_cast<uint32_t>(std::clamp(alpha, 0.0, 1.0) * 65535.99999);
  return a16 >> 8;
}

uint32_t Compositor::scaled(uint32_t p, uint32_t k) {
  return scaledPair(p & kRedBlue, k) | (scaledPair((p >> 8) & kRedBlue, k) << 8);
}

uint32_t Compositor::over(uint32_t src, uint32_t dst) {
  uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (src == 0) return dst;
  uint32_t inv = 255 - sa;
  uint32_t rb = addPairSaturated(scaledPair(dst & kRedBlue, inv), src & kRedBlue);
  uint32_t ag = addPairSaturated(scaledPair((dst >> 8) & kRedBlue, inv), (src >> 8) & kRedBlue);
  return rb | (ag << 8);
}

void Compositor::fill(Raster& target, const PixelRect& area, uint32_t argb) {
  PixelRect r = rasterArea(target, area);
  for (int y = r.y0; y < r.y1; ++y) std::fill(rowOf(target, y) + r.x0, rowOf(target, y) + r.x1, argb);
}

void Compositor::over(Raster& target, const Raster& source, int x, int y, double alpha, const PixelRect& clip) {
  uint32_t k = alphaByte(alpha);
  if (k == 0 || source.empty()) return;
  PixelRect placed{x, y, x + source.width, y + source.height};
  PixelRect r = rasterArea(target, placed.intersection(clip));
  int dx = x - target.originX, dy = y - target.originY;
  for (int ty = r.y0; ty < r.y1; ++ty) {
    uint32_t* d = rowOf(target, ty);
    const uint32_t* s = rowOf(source, ty - dy);
    if (k == 255) {
      for (int tx = r.x0; tx < r.x1; ++tx) d[tx] = over(s[tx - dx], d[tx]);
    } else {
      for (int tx = r.x0; tx < r.x1; ++tx)
        if (uint32_t p = s[tx - dx]) d[tx] = over(scaled(p, k), d[tx]);
    }
  }
}

void Compositor::destIn(Raster& target, const Raster& coverage) {
  for (int y = 0; y < target.height; ++y) {
    uint32_t* d = rowOf(target, y);
    for (int x = 0; x < target.width; ++x)
      if (d[x]) d[x] = scaled(d[x], Raster::alphaOf(coverage.pixelAt(x + target.originX, y + target.originY)));
  }
}

void Compositor::overTransformed(Raster& target, const Raster& source, const Matrix& m, double alpha, bool smoothing,
                                 const PixelRect& clip) {
  uint32_t k = alphaByte(alpha);
  if (k == 0 || source.empty() || !m.invertible()) return;
  Rectangle bounds = m.apply(Rectangle{0, 0, double(source.width), double(source.height)});
  if (!std::isfinite(bounds.x) || !std::isfinite(bounds.y) || !std::isfinite(bounds.right()) ||
      !std::isfinite(bounds.bottom()))
    return;
  PixelRect covered = clip.intersection(extentOf(target));
  // Held to the covered range before the cast, so a far-away raster cannot overflow an int.
  auto within = [](double v, int lo, int hi) { return static_cast<int>(std::clamp(v, double(lo), double(hi))); };
  covered = {within(std::floor(bounds.x), covered.x0, covered.x1), within(std::floor(bounds.y), covered.y0, covered.y1),
             within(std::ceil(bounds.right()), covered.x0, covered.x1),
             within(std::ceil(bounds.bottom()), covered.y0, covered.y1)};
  Matrix inv = m.inverted();
  if (smoothing && inv.b == 0 && inv.c == 0) return overAxisAligned(target, source, inv, k, covered);
  for (int y = covered.y0; y < covered.y1; ++y) {
    uint32_t* d = rowOf(target, y - target.originY);
    for (int x = covered.x0; x < covered.x1; ++x) {
      // Pixel centres map to source coordinates; the source's pixel centres sit at +0.5.
      Point at = inv.apply(Point{x + 0.5, y + 0.5});
      uint32_t p = smoothing ? bilinear(source, at.x - 0.5, at.y - 0.5) : nearest(source, at.x, at.y);
      if (!p) continue;
      uint32_t& out = d[x - target.originX];
      out = overScaled(p, k, out);
    }
  }
}

}  // namespace runtime
