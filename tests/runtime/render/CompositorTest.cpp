/*
 * Checks pixel arithmetic and painting on 32-bit pixels with alpha in the top byte and colours
 * premultiplied by it. The helpers compute the same results slowly, one channel at a time, and the
 * compositor has to match them exactly. From single pixels the tests move on to whole rasters,
 * first placed at whole pixels, then through a matrix with and without smoothing. Rasters carry an
 * origin, so positions and clips are given in drawing coordinates and not as indexes into the
 * target.
 */
#include "runtime/render/Compositor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace runtime {
namespace {

uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// x * k / 255 correctly rounded, channel by channel.
uint32_t exactScaled(uint32_t p, uint32_t k) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= static_cast<uint32_t>(std::lround(channel(p, shift) * k / 255.0)) << shift;
  return out;
}

// The origin is where the raster's top left pixel lies in the drawing; pixelAt() takes drawing
// coordinates too.
Raster filled(int w, int h, uint32_t p, int ox = 0, int oy = 0) {
  Raster r(w, h, ox, oy);
  std::fill(r.pixels().begin(), r.pixels().end(), p);
  return r;
}

TEST(CompositorTest, ScalingRoundsEveryChannelToNearest) {
  for (uint32_t k = 0; k < 256; ++k)
    for (uint32_t v = 0; v < 256; ++v) {
      // The channels hold different values, so a carry or a mix-up between neighbours would show.
      // For v = 0 the pixel is 0x0000FF5A. Such pixels need not be valid premultiplied colours, as
      // scaling treats each channel alone.
      uint32_t p = (v << 24) | (v << 16) | ((255 - v) << 8) | (v ^ 0x5A);
      ASSERT_EQ(Compositor::scaled(p, k), exactScaled(p, k)) << "k " << k << " v " << v;
    }
}

TEST(CompositorTest, OverIsSourcePlusWhatItsAlphaLeaves) {
  struct Case {
    uint32_t src, dst;
  };
  const Case cases[] = {
      {0xFF112233u, 0xFF445566u}, {0x00000000u, 0xFF445566u}, {0x80400000u, 0xFF0000FFu},
      {0x80808080u, 0x80808080u}, {0x01010101u, 0xFFFFFFFFu}, {0xC0C00000u, 0x00000000u},
  };
  for (const Case& c : cases) {
    // For 0x80400000 over 0xFF0000FF the source alpha is 128, leaving 127 of 255: the target's
    // alpha and blue become 0x7F. Adding the source gives 0xFF40007F.
    uint32_t left = exactScaled(c.dst, 255 - (c.src >> 24));
    uint32_t expected = 0;
    for (int shift = 0; shift < 32; shift += 8)
      expected |= std::min<uint32_t>(channel(c.src, shift) + channel(left, shift), 255) << shift;
    EXPECT_EQ(Compositor::over(c.src, c.dst), expected) << std::hex << c.src << " over " << c.dst;
  }
}

TEST(CompositorTest, PaintsOnlyInsideTheClipAndWhereTheSourceLies) {
  Raster target = filled(10, 10, 0xFF000000u, 100, 100);  // drawing coordinates 100..110
  Raster source = filled(4, 4, 0xFFFF0000u);
  // The source spans x 98 to 102 and y 104 to 108, ends excluded. The target starts at x 100 and
  // the clip ends at y 107, so just columns 100 and 101 in rows 104 to 106 are painted.
  Compositor::over(target, source, 98, 104, 1, {99, 100, 200, 107});
  EXPECT_EQ(target.pixelAt(100, 104), 0xFFFF0000u);
  EXPECT_EQ(target.pixelAt(101, 106), 0xFFFF0000u);
  EXPECT_EQ(target.pixelAt(101, 107), 0xFF000000u);  // below the clip
  EXPECT_EQ(target.pixelAt(102, 104), 0xFF000000u);  // right of the source
  EXPECT_EQ(target.pixelAt(100, 103), 0xFF000000u);  // above the source

  Compositor::over(target, source, 104, 104, 0.5, {0, 0, 1000, 1000});
  EXPECT_EQ(target.pixelAt(105, 105), Compositor::over(Compositor::scaled(0xFFFF0000u, 127), 0xFF000000u));
  Compositor::over(target, source, 100, 100, 0, {0, 0, 1000, 1000});  // nothing at alpha 0
  EXPECT_EQ(target.pixelAt(100, 100), 0xFF000000u);
}

// 0.5 * 255 is 127.5 and becomes 127, not 128; painting at half alpha relies on the same byte.
// Values outside 0 to 1 are clamped first.
TEST(CompositorTest, CairoAlphaBytesAreTruncated) {
  EXPECT_EQ(Compositor::alphaByte(1), 255u);
  EXPECT_EQ(Compositor::alphaByte(0.5), 127u);
  EXPECT_EQ(Compositor::alphaByte(0), 0u);
  EXPECT_EQ(Compositor::alphaByte(7), 255u);
  EXPECT_EQ(Compositor::alphaByte(-1), 0u);
}

TEST(CompositorTest, DestInKeepsWhatTheCoverageCovers) {
  Raster target = filled(4, 1, 0xFFFF8040u, 10, 0);
  // Covers x 11 and 12 of a target that spans 10 to 13. The pixels are black because only their
  // alpha matters: 0xFF keeps the target as it is, 0x80 scales all four channels, and places
  // without coverage count as 0.
  Raster coverage(2, 1, 11, 0);
  coverage.pixels() = {0xFF000000u, 0x80000000u};
  Compositor::destIn(target, coverage);
  EXPECT_EQ(target.pixelAt(10, 0), 0u);  // outside the coverage raster
  EXPECT_EQ(target.pixelAt(11, 0), 0xFFFF8040u);
  EXPECT_EQ(target.pixelAt(12, 0), exactScaled(0xFFFF8040u, 0x80));
  EXPECT_EQ(target.pixelAt(13, 0), 0u);
}

TEST(CompositorTest, TransformedPaintingAtWholePixelsIsAPlainCopy) {
  Raster source(3, 2);
  // Opaque, translucent and fully clear pixels together, so that both the copying and the blending
  // cases are compared.
  source.pixels() = {0xFF102030u, 0x80402010u, 0u, 0x40404040u, 0xFFFFFFFFu, 0x10000010u};
  for (bool smoothing : {false, true}) {
    Raster plain = filled(8, 8, 0xFF336699u), moved = plain;
    Compositor::over(plain, source, 2, 3, 1, {0, 0, 8, 8});
    // A move by whole pixels puts each sample exactly on a source pixel, so smoothing has nothing
    // to mix and must not change a bit.
    Compositor::overTransformed(moved, source, Matrix::translation(2, 3), 1, smoothing, {0, 0, 8, 8});
    EXPECT_EQ(moved.pixels(), plain.pixels()) << "smoothing " << smoothing;
  }
}

TEST(CompositorTest, TransformedPaintingScalesAndFilters) {
  Raster source(2, 1);
  source.pixels() = {0xFFFF0000u, 0xFF0000FFu};
  Raster target(4, 2);
  // Target centres 0.5, 1.5, 2.5 and 3.5 map back to 0.25, 0.75, 1.25 and 1.75, so each source
  // pixel fills two columns, and both rows are alike.
  Compositor::overTransformed(target, source, Matrix::scaling(2, 2), 1, false, {0, 0, 4, 2});
  EXPECT_EQ(target.pixels(), (std::vector<uint32_t>{0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u,
                                                  0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu}));

  // Half a pixel to the right: the pixel between the two is their mean.
  Raster smooth(3, 1);
  // The centre of pixel 1 maps back to 1.0, the border between the two source pixels. Each gives
  // half of its 255, and 127.5 rounds up to 0x80; alpha stays full as both are opaque.
  Compositor::overTransformed(smooth, source, Matrix::translation(0.5, 0), 1, true, {0, 0, 3, 1});
  EXPECT_EQ(smooth.pixelAt(1, 0), 0xFF800080u);
  EXPECT_EQ(smooth.pixelAt(0, 0) >> 24, 0x80u);  // the edge fades into transparency
  Raster clipped(3, 1);
  Compositor::overTransformed(clipped, source, Matrix::translation(0.5, 0), 1, true, {0, 0, 1, 1});
  EXPECT_EQ(clipped.pixelAt(1, 0), 0u);
}

// Each channel of a bilinear sample on its own: the four taps (transparent outside) weighted in 256ths.
uint32_t referenceBilinear(const Raster& s, double u, double v) {
  // floor and not a plain cast: left of or above the source the position is negative, and a cast
  // would round it toward zero and pick the wrong taps.
  double fu = std::floor(u), fv = std::floor(v);
  int x = int(fu), y = int(fv);
  auto wx = uint32_t((u - fu) * 256), wy = uint32_t((v - fv) * 256);
  auto at = [&](int i, int j) { return i < 0 || j < 0 || i >= s.width || j >= s.height ? 0u : s.pixelAt(i, j); };
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // The four weights add up to 256 * 256 = 65536, so adding 32768 before the shift by 16 rounds
    // to nearest. The largest sum, 255 * 65536, still fits in 32 bits.
    uint32_t sum = channel(at(x, y), shift) * (256 - wx) * (256 - wy) + channel(at(x + 1, y), shift) * wx * (256 - wy) +
                   channel(at(x, y + 1), shift) * (256 - wx) * wy + channel(at(x + 1, y + 1), shift) * wx * wy;
    out |= ((sum + 32768) >> 16) << shift;
  }
  return out;
}

TEST(CompositorTest, BilinearSamplesWeighEveryChannelOnItsOwn) {
  // Opaque and translucent premultiplied pixels, every channel different, a flat run among them,
  // zoomed by a fraction so that taps fall inside, on the edges and outside the source.
  Raster source(5, 4);
  for (int i = 0; i < 20; ++i) {
    uint32_t a = i % 3 ? 0xFF : 0x90, c = (i * 37) % a;
    // Every colour is kept below its alpha by the remainder, as premultiplied pixels require.
    // Pixels 6 to 8 are neighbours in the second row and form the flat run.
    source.pixels()[i] = i >= 6 && i <= 8 ? 0xFF204060u : (a << 24) | (c << 16) | (((c * 7) % a) << 8) | ((a - c) % a);
  }
  // Zoomed (sampled column by column), flipped, and turned a little (sampled pixel by pixel).
  for (const Matrix& m : {Matrix::translation(0.3, 0.45) * Matrix::scaling(1.7, 1.35),
                          Matrix::translation(9.2, 0.1) * Matrix::scaling(-1.6, 1.2),
                          Matrix::translation(1.3, 0.2) * Matrix{1.5, 0.2, -0.3, 1.25, 0, 0}}) {
    Rectangle b = m.apply(Rectangle{0, 0, 5, 4});
    // Rounded outwards to hold every pixel the picture touches. The first matrix maps the source
    // to x 0.3 to 8.8 and y 0.45 to 5.85, which gives the rectangle 0, 0, 9, 6.
    PixelRect painted{int(std::floor(b.x)), int(std::floor(b.y)), int(std::ceil(b.right())), int(std::ceil(b.bottom()))};
    // The target starts clear, so painting over it leaves the bare sample to compare.
    Raster target(painted.x1 - painted.x0, painted.y1 - painted.y0, painted.x0, painted.y0);
    Compositor::overTransformed(target, source, m, 1, true, painted);
    Matrix inv = m.inverted();
    for (int y = painted.y0; y < painted.y1; ++y)
      for (int x = painted.x0; x < painted.x1; ++x) {
        // A target pixel is sampled at its centre. The further 0.5 taken off below turns the
        // source position into one counted from pixel centres, where a whole number means a single
        // tap.
        Point at = inv.apply(Point{x + 0.5, y + 0.5});
        EXPECT_EQ(target.pixelAt(x, y), referenceBilinear(source, at.x - 0.5, at.y - 0.5)) << x << "," << y;
      }
  }
}

TEST(CompositorTest, TransformedPaintingIgnoresDegenerateAndFarAwayMatrices) {
  Raster source = filled(2, 2, 0xFFFFFFFFu);
  Raster untouched(4, 4);
  // A zero scale has no inverse, NaN gives no position at all, and the far translations lie beyond
  // the range of a 32-bit int. Each must paint nothing.
  for (const Matrix& m : {Matrix::scaling(0, 1), Matrix::translation(NAN, 0), Matrix::translation(4.5e9, 0),
                          Matrix::translation(-4.5e9, 1e12)})
    Compositor::overTransformed(untouched, source, m, 1, true, {0, 0, 4, 4});
  EXPECT_EQ(untouched.pixels(), std::vector<uint32_t>(16, 0u));

  Raster covered(4, 4);
  // The opposite extreme must still paint: the whole target falls inside the first source pixel.
  // The product of the two scales is too large for a double, so a huge matrix may not be mistaken
  // for a degenerate one.
  Compositor::overTransformed(covered, source, Matrix::scaling(1e300, 1e300), 1, false, {0, 0, 4, 4});
  EXPECT_EQ(covered.pixels(), std::vector<uint32_t>(16, 0xFFFFFFFFu));
}

}  // namespace
}  // namespace runtime
