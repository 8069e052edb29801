/*
 * Builds a glow by copying the source's alpha into an enlarged float grid, blurring it with
 * repeated box passes and colouring each pixel from the result. The padding comes from the same
 * radius and pass count as the blur, so the spread fits the grid exactly. Inner glows start from
 * the inverted alpha and stay within the source's shape. Knockout leaves out the source's own
 * pixels.
 */
#include "runtime/render/GlowEffect.h"

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

// Half the blur, rounded: a blur of 6 gives radius 3, a box 7 pixels wide.
int radiusFor(double blur) { return std::max(0, static_cast<int>(std::lround(blur / 2))); }
int passes(const GlowStyle& g) { return std::clamp(g.quality, 0, 15); }

// One box-blur pass over a line of `n` values with stride `step`, using a running sum.
void blurLine(float* line, int n, int step, int radius, std::vector<float>& scratch) {
  // The pass overwrites the line, so the running sum has to read from a copy.
  scratch.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) scratch[static_cast<size_t>(i)] = line[i * step];
  float norm = 1.0f / static_cast<float>(2 * radius + 1);
  float sum = 0;
  // Fills the window around the first value. Positions off the line count as 0 while the divisor
  // stays the same: with radius 1, 0 0 3 0 0 becomes 0 1 1 1 0.
  for (int i = -radius; i <= radius; ++i)
    if (i >= 0 && i < n) sum += scratch[static_cast<size_t>(i)];
  for (int i = 0; i < n; ++i) {
    line[i * step] = sum * norm;
    // Moves the window on to i + 1: one value leaves on the left, one enters on the right.
    int out = i - radius, in = i + radius + 1;
    if (out >= 0) sum -= scratch[static_cast<size_t>(out)];
    if (in < n) sum += scratch[static_cast<size_t>(in)];
  }
}

void boxBlur(std::vector<float>& a, int w, int h, int rx, int ry, int count) {
  std::vector<float> scratch;
  for (int pass = 0; pass < count; ++pass) {
    if (rx > 0)
      for (int y = 0; y < h; ++y) blurLine(a.data() + static_cast<size_t>(y) * w, w, 1, rx, scratch);
    if (ry > 0)
      for (int x = 0; x < w; ++x) blurLine(a.data() + x, h, w, ry, scratch);
  }
}

// Alpha scales the colour channels too: red 0xFF0000 at 0.5 gives 0x80800000.
uint32_t premultiplied(uint32_t rgb, float alpha01) {
  float a = std::clamp(alpha01, 0.0f, 1.0f);
  auto ch = [a](uint32_t c) { return static_cast<uint32_t>(std::lround(static_cast<float>(c) * a)); };
  return (static_cast<uint32_t>(std::lround(a * 255)) << 24) | (ch((rgb >> 16) & 0xFF) << 16) |
         (ch((rgb >> 8) & 0xFF) << 8) | ch(rgb & 0xFF);
}

// Porter-Duff over on premultiplied pixels.
uint32_t over(uint32_t top, uint32_t bottom) {
  uint32_t inv = 255 - (top >> 24);
  uint32_t r = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t t = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
    // The bottom shows through by what the top's alpha leaves free; 127 makes the division round
    // to nearest.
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
    auto v = static_cast<uint32_t>(std::lround(static_cast<float>((p >> shift) & 0xFF) * k));
    r |= std::min<uint32_t>(v, 255) << shift;
  }
  return r;
}

}  // namespace

int GlowEffect::reachX(const GlowStyle& g) { return radiusFor(g.blurX) * passes(g); }
int GlowEffect::reachY(const GlowStyle& g) { return radiusFor(g.blurY) * passes(g); }

Raster GlowEffect::apply(const Raster& source, const GlowStyle& glow) {
  if (source.empty()) return source;
  int mx = reachX(glow), my = reachY(glow);
  int w = source.width + 2 * mx, h = source.height + 2 * my;
  Raster out(w, h, source.originX - mx, source.originY - my);

  // Source alpha (or its inverse for an inner glow), on the enlarged grid.
  std::vector<float> a(static_cast<size_t>(w) * h, glow.inner ? 1.0f : 0.0f);
  // The padding keeps its fill. For an inner glow that is 1, so the surroundings spread into the
  // shape, and the drop at the grid's edge stays too far away to reach source pixels.
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      float sa = static_cast<float>(Raster::alphaOf(source.pixel(x, y))) / 255.0f;
      a[static_cast<size_t>(y + my) * w + x + mx] = glow.inner ? 1.0f - sa : sa;
    }
  boxBlur(a, w, h, radiusFor(glow.blurX), radiusFor(glow.blurY), passes(glow));

  auto strength = static_cast<float>(glow.strength), alpha = static_cast<float>(glow.alpha);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      // Padding positions lie outside the source and read as transparent.
      uint32_t src = source.pixel(x - mx, y - my);
      float srcA = static_cast<float>(Raster::alphaOf(src)) / 255.0f;
      // Strength is capped at 1 before alpha applies, so alpha limits the density: a blurred 0.7
      // at strength 2 and alpha 0.5 gives 0.5, not 0.7.
      uint32_t g = premultiplied(glow.color, std::min(1.0f, a[i] * strength) * alpha);
      if (glow.inner) {
        // Inside the shape only: the glow over the source, both cut to the source's alpha.
        uint32_t inside = scaled(g, srcA);
        // Fading the source by 1 - gA keeps its alpha, up to rounding: srcA * gA + srcA * (1 - gA)
        // = srcA.
        float gA = static_cast<float>(g >> 24) / 255.0f;
        out.pixels[i] = glow.knockout ? inside : sum(inside, scaled(src, 1.0f - gA));
      } else {
        // Knockout removes the glow where the source is opaque and keeps it in part under soft
        // edges.
        out.pixels[i] = glow.knockout ? scaled(g, 1.0f - srcA) : over(src, g);
      }
    }
  return out;
}

}  // namespace runtime
