#include "runtime/render/GlowEffect.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "runtime/render/AlphaBlur.h"
#include "runtime/render/BoxBlur.h"

namespace runtime {

namespace {

// Half the blur, rounded: a blur of 6 gives radius 3, a box 7 pixels wide.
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

// Each channel is capped by itself, so an overflow cannot carry into its neighbour.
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
  const uint32_t* pixels = source.pixels().data();
  for (int y = 0; y < source.height; ++y) {
    const uint32_t* in = pixels + static_cast<size_t>(y) * source.width;
    float* out = plane.row(y + my) + mx;
    for (int x = 0; x < source.width; ++x) {
      float sa = static_cast<float>(Raster::alphaOf(in[x])) / 255.0f;
      out[x] = glow.inner ? 1.0f - sa : sa;
    }
  }
  return plane;
}

// The smallest rectangle of the source's pixels that are not transparent.
PixelRect inkOf(const Raster& source) {
  const uint32_t* pixels = source.pixels().data();
  PixelRect ink{source.width, source.height, 0, 0};
  for (int y = 0; y < source.height; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * source.width;
    int first = 0;
    while (first < source.width && Raster::alphaOf(row[first]) == 0) ++first;
    if (first == source.width) continue;
    int last = source.width - 1;
    while (Raster::alphaOf(row[last]) == 0) --last;
    ink = {std::min(ink.x0, first), std::min(ink.y0, y), std::max(ink.x1, last + 1), y + 1};
  }
  return ink.empty() ? PixelRect{} : ink;
}

// The same in whole numbers: alpha of 0-255 (inverted for an inner glow, whose plane is live
// everywhere); an outer glow's plane is live only around the source's ink.
SumPlane alphaOf(const Raster& source, const GlowStyle& glow, int mx, int my) {
  const int w = source.width + 2 * mx, h = source.height + 2 * my;
  SumPlane plane(w, h, glow.inner ? 255 : 0);
  const uint32_t* pixels = source.pixels().data();
  PixelRect ink = glow.inner ? PixelRect{0, 0, source.width, source.height} : inkOf(source);
  for (int y = ink.y0; y < ink.y1; ++y) {
    const uint32_t* in = pixels + static_cast<size_t>(y) * source.width;
    int64_t* out = plane.row(y + my) + mx;
    for (int x = ink.x0; x < ink.x1; ++x) {
      int64_t sa = Raster::alphaOf(in[x]);
      out[x] = glow.inner ? 255 - sa : sa;
    }
  }
  plane.live = glow.inner ? PixelRect{0, 0, w, h} : PixelRect{ink.x0 + mx, ink.y0 + my, ink.x1 + mx, ink.y1 + my};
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

// The glow's colour for each coverage value along a row, kept while the value repeats (wide
// stretches share one: none far out, full near the shape).
template <class Value>
class GlowColors {
 public:
  GlowColors(const GlowStyle& glow, double divisor)
      : rgb_(glow.color), strength_(static_cast<float>(glow.strength)), alpha_(static_cast<float>(glow.alpha)),
        inverse_(1 / divisor) {}
  uint32_t at(Value v) {
    if (v != last_) {
      last_ = v;
      float level = std::min(1.0f, coverage(v) * strength_) * alpha_;
      color_ = premultiplied(rgb_, level);
    }
    return color_;
  }

 private:
  float coverage(Value v) const {
    if constexpr (std::is_floating_point_v<Value>) return v;
    else return static_cast<float>(static_cast<double>(v) * inverse_);
  }
  uint32_t rgb_;
  float strength_, alpha_;
  double inverse_;
  Value last_ = 0;
  uint32_t color_ = 0;
};

// Where the row lies beyond the source: an outer glow alone, nothing of an inner one.
template <class Value>
void glowOnly(const Value* coverage, int from, int to, const GlowStyle& glow, GlowColors<Value>& colors, uint32_t* out) {
  if (glow.inner) return std::fill(out + from, out + to, 0u);
  for (int x = from; x < to; ++x) out[x] = colors.at(coverage[x]);
}

// A row of the result: `coverage` is the blurred plane's row, `src` the source's row under its
// columns mx.. (null where the row lies beyond the source). Where the source is opaque or
// transparent an outer glow is the source or the glow alone: only its soft edges are composed.
template <class Value>
void composeRow(const Value* coverage, const uint32_t* src, int mx, int sourceWidth, int width, const GlowStyle& glow,
                GlowColors<Value>& colors, uint32_t* out) {
  if (!src) return glowOnly(coverage, 0, width, glow, colors, out);
  glowOnly(coverage, 0, mx, glow, colors, out);
  const Value* under = coverage + mx;
  uint32_t* o = out + mx;
  if (glow.inner) {
    for (int x = 0; x < sourceWidth; ++x) o[x] = composed(src[x], colors.at(under[x]), glow);
  } else {
    for (int x = 0; x < sourceWidth; ++x) {
      const uint32_t s = src[x];
      if (Raster::alphaOf(s) == 255) o[x] = glow.knockout ? 0 : s;
      else if (s == 0) o[x] = colors.at(under[x]);
      else o[x] = composed(s, colors.at(under[x]), glow);
    }
  }
  glowOnly(coverage, mx + sourceWidth, width, glow, colors, out);
}

template <class Plane, class Value>
Raster composedGlow(const Raster& source, const GlowStyle& glow, const Plane& plane, int mx, int my, double divisor) {
  Raster out(plane.width, plane.height, source.originX - mx, source.originY - my);
  GlowColors<Value> colors(glow, divisor);
  const uint32_t* pixels = source.pixels().data();
  uint32_t* target = out.pixels().data();
  for (int y = 0; y < out.height; ++y) {
    const int sy = y - my;
    const uint32_t* src = sy >= 0 && sy < source.height ? pixels + static_cast<size_t>(sy) * source.width : nullptr;
    composeRow<Value>(plane.row(y), src, mx, source.width, out.width, glow, colors,
                      target + static_cast<size_t>(y) * out.width);
  }
  return out;
}

}  // namespace

// In whole numbers where the sums fit (any glow of the game's): exact, and only over what the
// glow reaches. Blurs beyond that go through the float planes.
Raster GlowEffect::apply(const Raster& source, const GlowStyle& glow) {
  if (source.empty()) return source;
  const int mx = reachX(glow), my = reachY(glow);
  const int rx = radiusFor(glow.blurX), ry = radiusFor(glow.blurY), n = passes(glow);
  if (AlphaBlur::fits(rx, ry, n)) {
    SumPlane plane = alphaOf(source, glow, mx, my);
    AlphaBlur::blur(plane, rx, ry, n);
    return composedGlow<SumPlane, int64_t>(source, glow, plane, mx, my, AlphaBlur::divisor(rx, ry, n));
  }
  CoveragePlane plane = coverageOf(source, glow, mx, my);
  BoxBlur::apply(plane, rx, ry, n);
  return composedGlow<CoveragePlane, float>(source, glow, plane, mx, my, 1);
}

}  // namespace runtime
