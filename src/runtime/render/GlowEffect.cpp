#include "runtime/render/GlowEffect.h"

#include <algorithm>
#include <cmath>

#include "runtime/render/BoxBlur.h"

namespace runtime {

namespace {

int radiusFor(double blur) { return std::max(0, static_cast<int>(std::lround(blur / 2))); }
int passes(const GlowStyle& g) { return std::clamp(g.quality, 0, 15); }

// std::lround for the non-negative values here, without the library call: a float plus a half
// is exact in a double, and truncation then rounds halves up as lround does.
uint32_t rounded(float v) { return static_cast<uint32_t>(static_cast<double>(v) + 0.5); }

uint32_t premultiplied(uint32_t rgb, float alpha01) {
  float a = std::clamp(alpha01, 0.0f, 1.0f);
  auto ch = [a](uint32_t c) { return rounded(static_cast<float>(c) * a); };
  return (rounded(a * 255) << 24) | (ch((rgb >> 16) & 0xFF) << 16) |
         (ch((rgb >> 8) & 0xFF) << 8) | ch(rgb & 0xFF);
}

// Porter-Duff over on premultiplied pixels.
uint32_t over(uint32_t top, uint32_t bottom) {
  // Most of a glow lies outside its source or under its opaque inside.
  if (top == 0) return bottom;
  uint32_t inv = 255 - (top >> 24);
  if (inv == 0) return top;
  uint32_t r = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t t = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
    uint32_t v = t + (b * inv + 127) / 255;
    r |= std::min<uint32_t>(v, 255) << shift;
  }
  return r;
}

uint32_t sum(uint32_t p, uint32_t q) {
  uint32_t r = 0;
  for (int shift = 0; shift < 32; shift += 8)
    r |= std::min<uint32_t>(((p >> shift) & 0xFF) + ((q >> shift) & 0xFF), 255) << shift;
  return r;
}

uint32_t scaled(uint32_t p, float k) {
  uint32_t r = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t v = rounded(static_cast<float>((p >> shift) & 0xFF) * k);
    r |= std::min<uint32_t>(v, 255) << shift;
  }
  return r;
}

}  // namespace

int GlowEffect::reachX(const GlowStyle& g) { return radiusFor(g.blurX) * passes(g); }
int GlowEffect::reachY(const GlowStyle& g) { return radiusFor(g.blurY) * passes(g); }

namespace {

// The source's alpha (or its inverse for an inner glow) on the enlarged grid.
CoveragePlane coverageOf(const Raster& source, const GlowStyle& glow, int mx, int my) {
  CoveragePlane plane(source.width + 2 * mx, source.height + 2 * my, glow.inner ? 1.0f : 0.0f);
  for (int y = 0; y < source.height; ++y) {
    const uint32_t* in = source.pixels().data() + static_cast<size_t>(y) * source.width;
    float* out = plane.row(y + my) + mx;
    for (int x = 0; x < source.width; ++x) {
      float sa = static_cast<float>(Raster::alphaOf(in[x])) / 255.0f;
      out[x] = glow.inner ? 1.0f - sa : sa;
    }
  }
  return plane;
}

// One pixel of the result from the source's pixel and the glow's colour there.
uint32_t composed(uint32_t src, uint32_t g, const GlowStyle& glow) {
  float srcA = static_cast<float>(Raster::alphaOf(src)) / 255.0f;
  if (glow.inner) {
    // Inside the shape only: the glow over the source, both cut to the source's alpha.
    uint32_t inside = scaled(g, srcA);
    float gA = static_cast<float>(g >> 24) / 255.0f;
    return glow.knockout ? inside : sum(inside, scaled(src, 1.0f - gA));
  }
  return glow.knockout ? scaled(g, 1.0f - srcA) : over(src, g);
}

}  // namespace

Raster GlowEffect::apply(const Raster& source, const GlowStyle& glow) {
  if (source.empty()) return source;
  int mx = reachX(glow), my = reachY(glow);
  CoveragePlane plane = coverageOf(source, glow, mx, my);
  BoxBlur::apply(plane, radiusFor(glow.blurX), radiusFor(glow.blurY), passes(glow));

  Raster out(plane.width, plane.height, source.originX - mx, source.originY - my);
  auto strength = static_cast<float>(glow.strength), alpha = static_cast<float>(glow.alpha);
  // Wide stretches share one level (none far out, full near the shape): its colour is kept.
  float lastLevel = 0;
  uint32_t lastColor = premultiplied(glow.color, lastLevel);
  for (int y = 0; y < out.height; ++y) {
    const float* coverage = plane.row(y);
    uint32_t* row = out.pixels().data() + static_cast<size_t>(y) * out.width;
    for (int x = 0; x < out.width; ++x) {
      float level = std::min(1.0f, coverage[x] * strength) * alpha;
      if (level != lastLevel) {
        lastLevel = level;
        lastColor = premultiplied(glow.color, level);
      }
      row[x] = composed(source.pixel(x - mx, y - my), lastColor, glow);
    }
  }
  return out;
}

}  // namespace runtime
