/*
 * Checks the baseline JPEG decoder against libjpeg-turbo, using pictures made in memory. A
 * synthetic RGB picture is compressed by libjpeg-turbo; the bytes then go both to its own
 * decompressor and to BitmapDecoder, and the two results are compared sample by sample within a
 * tolerance. The second test damages such bytes in several ways and looks for a fitting reason in
 * the refusal. Both sides take the same compressed bytes, so what compression loses does not count
 * as a difference.
 */
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <vector>

#include "runtime/content/BitmapDecoder.h"

using namespace runtime;

namespace {

// A picture with edges, gradients and colour so that chroma and the transform both matter.
std::vector<unsigned char> testRgb(int w, int h) {
  std::vector<unsigned char> rgb(std::size_t(w * h * 3));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &rgb[std::size_t((y * w + x) * 3)];
      // With w = 37 red runs from 0 to 36 * 255 / 37 = 248, a smooth ramp. Green jumps between 30
      // and 220 in squares of 8 pixels, which gives the hard edges.
      p[0] = (unsigned char)(x * 255 / w);
      p[1] = (unsigned char)((x / 8 + y / 8) % 2 ? 220 : 30);
      p[2] = (unsigned char)(y * 255 / h);
    }
  return rgb;
}

struct Encoding {
  int subsampling;
  int flags;
};

std::vector<unsigned char> encode(const std::vector<unsigned char>& rgb, int w, int h, Encoding e) {
  // The null buffer and zero size make TurboJPEG allocate the output itself, so it has to go back
  // through tjFree once the bytes are copied. EXPECT is used since ASSERT cannot return from a
  // function that yields a value.
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(handle, rgb.data(), w, 0, h, TJPF_RGB, &jpeg, &size, e.subsampling, 85, e.flags), 0);
  std::vector<unsigned char> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  return bytes;
}

// libjpeg-turbo's own decoding of the bytes, as the reference.
std::vector<unsigned char> referenceDecode(const std::vector<unsigned char>& jpeg, int w, int h) {
  tjhandle handle = tjInitDecompress();
  std::vector<unsigned char> rgb(std::size_t(w * h * 3));
  EXPECT_EQ(tjDecompress2(handle, jpeg.data(), jpeg.size(), rgb.data(), w, 0, h, TJPF_RGB, TJFLAG_ACCURATEDCT), 0);
  tjDestroy(handle);
  return rgb;
}

}  // namespace

TEST(BaselineJpegDecoderTest, DecodesAsLibjpegDoesForEachSampling) {
  const int w = 37, h = 29;  // not a whole number of blocks
  const std::vector<unsigned char> rgb = testRgb(w, h);
  struct Case {
    const char* name;
    Encoding encoding;
    double maxMeanDifference;
  };
  // Full-size chroma and grey must agree almost exactly. Halved chroma has to be scaled up again,
  // where two decoders may round differently, hence the wider 0.6.
  for (const Case& c : {Case{"4:4:4", {TJSAMP_444, 0}, 0.1}, Case{"4:2:0", {TJSAMP_420, 0}, 0.6},
                        Case{"4:2:2", {TJSAMP_422, 0}, 0.6}, Case{"4:4:0", {TJSAMP_440, 0}, 0.6},
                        Case{"grey", {TJSAMP_GRAY, 0}, 0.1}}) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> jpeg = encode(rgb, w, h, c.encoding);
    std::vector<unsigned char> expected = referenceDecode(jpeg, w, h);
    auto read = BitmapDecoder::decodeJpegBytes(jpeg, "t.jpg");
    ASSERT_TRUE(read) << read.reason();
    const BitmapDataPtr& decoded = *read;
    ASSERT_EQ(decoded->width(), w);
    ASSERT_EQ(decoded->height(), h);
    double total = 0;
    int worst = 0;
    for (int i = 0; i < w * h; ++i) {
      uint32_t px = decoded->pixels()[std::size_t(i)];
      EXPECT_EQ(px >> 24, 0xFFu);
      for (int ch = 0; ch < 3; ++ch) {
        // Pixels are 0xAARRGGBB: channels 0, 1 and 2 are shifted by 16, 8 and 0 to match the R, G,
        // B order of the reference.
        int ours = int((px >> (16 - 8 * ch)) & 0xFF);
        int d = std::abs(ours - int(expected[std::size_t(i * 3 + ch)]));
        total += d;
        worst = std::max(worst, d);
      }
    }
    EXPECT_LE(total / (w * h * 3), c.maxMeanDifference);
    EXPECT_LE(worst, 24);
  }
}

TEST(BaselineJpegDecoderTest, RefusesWhatItCannotReadWithAReason) {
  const int w = 24, h = 16;
  const std::vector<unsigned char> rgb = testRgb(w, h);
  const std::vector<unsigned char> good = encode(rgb, w, h, {TJSAMP_420, 0});
  std::vector<unsigned char> truncated(good.begin(), good.end() - 40);  // inside the picture's data
  std::vector<unsigned char> headerOnly(good.begin(), good.begin() + 40);
  // Garbage in the entropy-coded data: a marker where data should be.
  std::vector<unsigned char> corrupt = good;
  // Writes 25 marker pairs and leaves the last 10 bytes as they were, so the end of the file is
  // still intact.
  for (std::size_t i = corrupt.size() - 60; i < corrupt.size() - 10; i += 2) corrupt[i] = 0xFF, corrupt[i + 1] = 0xC0;
  std::vector<unsigned char> huge = good;
  for (std::size_t i = 0; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      // After the two marker bytes come two of segment length and one of precision, so the height
      // is at offsets 5 and 6, high byte first: 0x4000 = 16384.
      huge[i + 5] = 0x40, huge[i + 6] = 0x00;  // height 16384
      break;
    }
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* message;
  };
  for (const Case& c : {Case{"progressive", encode(rgb, w, h, {TJSAMP_420, TJFLAG_PROGRESSIVE}), "a progressive JPEG"},
                        Case{"truncated", truncated, "ends"}, Case{"header only", headerOnly, "runs past the end of the file"},
                        Case{"corrupt", corrupt, "is not a JPEG image we can read"},
                        Case{"too large", huge, "pixels; a bitmap is at most 8192"}}) {
    SCOPED_TRACE(c.name);
    auto read = BitmapDecoder::decodeJpegBytes(c.bytes, "t.jpg");
    EXPECT_FALSE(read);
    EXPECT_NE(read.reason().find(c.message), std::string::npos) << read.reason();
  }
}
