/*
 * Runs the same checks on two JPEG encoders by encoding small generated images and decoding them
 * again with libjpeg-turbo. Comparing decoded pixels, not bytes, leaves the encoders free to
 * produce different files as long as the picture is right. The images cover channel order,
 * transparency, padded rows, the effect of quality and an empty view.
 */
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/native/output/TurboJpegEncoder.h"
#include "runtime/output/StbJpegEncoder.h"

using runtime::native::output::TurboJpegEncoder;
using runtime::output::ImageView;
using runtime::output::StbJpegEncoder;
using runtime::output::PixelLayout;

namespace {

struct Rgb {
  int r, g, b;
};

// Pixels are packed with three bytes each and no row padding. In an image 64 wide, (10, 40) starts
// at byte (40 * 64 + 10) * 3 = 7710. `at` checks no bounds, so callers must stay inside the image.
struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb at(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// The header is read first because the buffer can be sized only once width and height are known.
// The pitch of 0 asks for tightly packed rows, which `at` relies on.
Decoded decode(const std::vector<std::uint8_t>& jpeg) {
  Decoded d;
  tjhandle h = tjInitDecompress();
  int sub = 0, space = 0;
  EXPECT_EQ(tjDecompressHeader3(h, jpeg.data(), jpeg.size(), &d.width, &d.height, &sub, &space), 0);
  d.rgb.resize(static_cast<std::size_t>(d.width) * d.height * 3);
  EXPECT_EQ(tjDecompress2(h, jpeg.data(), jpeg.size(), d.rgb.data(), d.width, 0, d.height, TJPF_RGB, 0), 0);
  tjDestroy(h);
  return d;
}

// JPEG is lossy, so even flat colours may come back a few steps off in each channel.
void expectNear(Rgb got, Rgb want, int tolerance = 6) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
}

// Native ARGB32 words, as cairo lays them out.
std::vector<std::uint32_t> quadrants(int w, int h, std::uint32_t tl, std::uint32_t tr, std::uint32_t bl,
                                     std::uint32_t br) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  // With an odd size the halves round down, so the extra row or column goes to the bottom or right
  // quadrants.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = y < h / 2 ? (x < w / 2 ? tl : tr) : (x < w / 2 ? bl : br);
  return px;
}

// The view points into `px`, which must outlive it. The rows have no padding, so the stride is
// four bytes per pixel.
ImageView viewOf(const std::vector<std::uint32_t>& px, int w, int h) {
  return ImageView{reinterpret_cast<const std::uint8_t*>(px.data()), w, h, w * 4, PixelLayout::Argb32Premultiplied};
}

// Both encoders: libjpeg-turbo on the desktop, stb_image_write where there is no library (the browser).
template <class Encoder>
class JpegEncoderTest : public ::testing::Test {};
using Encoders = ::testing::Types<TurboJpegEncoder, StbJpegEncoder>;
// Each TYPED_TEST below runs once for each listed encoder, with `TypeParam` naming it.
TYPED_TEST_SUITE(JpegEncoderTest, Encoders);

}  // namespace

TYPED_TEST(JpegEncoderTest, EncodesSizeAndColoursOfAnArgbImage) {
  const int w = 64, h = 48;
  // Four different colours reveal swapped channels as well as flipped rows or columns. The points
  // sampled below lie well inside their quadrants, away from the edges where JPEG blurs neighbours
  // together.
  auto px = quadrants(w, h, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
  TypeParam encoder;
  auto result = encoder.encode(viewOf(px, w, h));
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_GE(result.bytes.size(), 4u);
  EXPECT_EQ(result.bytes[0], 0xFF);
  EXPECT_EQ(result.bytes[1], 0xD8);  // start of image
  Decoded d = decode(result.bytes);
  EXPECT_EQ(d.width, w);
  EXPECT_EQ(d.height, h);
  expectNear(d.at(10, 10), {255, 0, 0});
  expectNear(d.at(50, 10), {0, 255, 0});
  expectNear(d.at(10, 40), {0, 0, 255});
  expectNear(d.at(50, 40), {255, 255, 255});
}

TYPED_TEST(JpegEncoderTest, TransparentPixelsAreShownOverWhite) {
  const int w = 16, h = 16;
  // Premultiplied: fully transparent, and half-transparent black (0x80 alpha, colour 0).
  auto px = quadrants(w, h, 0x00000000, 0x80000000, 0x80800000, 0xFF000000);
  TypeParam encoder;
  Decoded d = decode(encoder.encode(viewOf(px, w, h), 95).bytes);
  expectNear(d.at(3, 3), {255, 255, 255});
  // Alpha 0x80 is 128, so white adds 255 - 128 = 127 to each channel. Black becomes 127
  // throughout; the premultiplied red of 128 becomes 128 + 127 = 255, with 127 in green and blue.
  expectNear(d.at(12, 3), {127, 127, 127});
  expectNear(d.at(3, 12), {255, 127, 127});  // half-transparent pure red over white
  expectNear(d.at(12, 12), {0, 0, 0});
}

TYPED_TEST(JpegEncoderTest, RgbaBytesWithARowPadding) {
  // Each row takes 8 * 4 + 12 = 44 bytes. An encoder that assumed 32 would read the 0xEE filler as
  // pixels and shift the later rows.
  const int w = 8, h = 8, stride = w * 4 + 12;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * h, 0xEE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &bytes[static_cast<std::size_t>(y) * stride + x * 4];
      p[0] = 10, p[1] = 200, p[2] = 90, p[3] = 255;
    }
  TypeParam encoder;
  Decoded d = decode(encoder.encode(ImageView{bytes.data(), w, h, stride, PixelLayout::Rgba8888}).bytes);
  expectNear(d.at(4, 4), {10, 200, 90});
}

TYPED_TEST(JpegEncoderTest, QualityChangesTheSizeAndNoImageIsAnError) {
  const int w = 96, h = 96;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  // A fixed seed makes the noise the same on each run; the unsigned arithmetic wraps by
  // definition. Noise compresses badly, so quality has a large effect on the size.
  std::uint32_t seed = 1;
  for (auto& p : px) {
    seed = seed * 1664525u + 1013904223u;
    p = 0xFF000000u | (seed >> 8);
  }
  TypeParam encoder;
  auto low = encoder.encode(viewOf(px, w, h), 20);
  auto high = encoder.encode(viewOf(px, w, h), 95);
  ASSERT_TRUE(low.ok() && high.ok());
  EXPECT_LT(low.bytes.size() * 2, high.bytes.size());
  // A view without pixels must come back as an error result.
  EXPECT_FALSE(encoder.encode(ImageView{}).ok());
}
