/*
 * Decodes sound fixtures and WAV files built in memory, then checks rate, length and sample values
 * as SoundData reports them. Values are read through left and right, which scale to the range -1
 * to 1 and return the same sample for a mono sound. Pitch is judged by counting sign changes, so
 * the fixtures need no stored reference samples. Input that cannot be decoded must raise
 * SoundFormatError with a message naming the sound and the reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/sound/SoundData.h"

using runtime::sound::SoundData;
using runtime::sound::SoundFormatError;

namespace {

// The name is simply appended, so a name starting with "../" reaches the neighbouring fixture
// directories.
std::string fixture(const std::string& name) { return std::string(TEST_FIXTURES_DIR) + "/sound/" + name; }

// Counts sign changes of one channel: about twice the frequency per second for a sine.
int crossings(const SoundData& s, int channel) {
  int n = 0;
  // Starts at 1 because each frame is compared with the one before; a sound of no or one frame
  // gives 0. A sample of exactly zero counts as positive.
  for (std::size_t f = 1; f < s.frames(); ++f) {
    float a = channel == 0 ? s.left(f - 1) : s.right(f - 1);
    float b = channel == 0 ? s.left(f) : s.right(f);
    if ((a < 0) != (b < 0)) ++n;
  }
  return n;
}

// The largest absolute value on either channel, or 0 for an empty sound.
float peak(const SoundData& s) {
  float p = 0;
  for (std::size_t f = 0; f < s.frames(); ++f) p = std::max({p, std::fabs(s.left(f)), std::fabs(s.right(f))});
  return p;
}

// WAV numbers are stored low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& b, unsigned v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// Writes exactly four characters without the terminator, so the tag must have at least four, as
// "fmt " does with its space.
void tag(std::vector<std::uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

// The defaults describe 16-bit mono integer PCM at 44100 Hz with no samples; a test changes only
// the fields it is about.
struct WavLayout {
  unsigned format = 1, channels = 1, rate = 44100, bits = 16;
  std::vector<std::uint8_t> data;
  bool extraChunkBefore = false;  // an odd-sized chunk that must be skipped with its pad byte
  // A negative value means the data chunk states its true size.
  long dataSizeOverride = -1;
};

std::vector<std::uint8_t> makeWav(const WavLayout& s) {
  std::vector<std::uint8_t> b;
  tag(b, "RIFF");
  // The overall RIFF size is left at 0, so these tests pass only if the decoder does not depend on
  // it.
  put32(b, 0);
  tag(b, "WAVE");
  if (s.extraChunkBefore) {
    tag(b, "LIST");
    // The stated size is 3 though four bytes follow, because RIFF pads odd chunks to an even
    // length without counting the pad.
    put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  tag(b, "fmt ");
  put32(b, 16);
  put16(b, s.format);
  put16(b, s.channels);
  put32(b, s.rate);
  // Bytes per second, then bytes per frame: the defaults give 88200 and 2.
  put32(b, s.rate * s.channels * s.bits / 8);
  put16(b, s.channels * s.bits / 8);
  put16(b, s.bits);
  tag(b, "data");
  put32(b, s.dataSizeOverride >= 0 ? static_cast<unsigned>(s.dataSizeOverride) : static_cast<unsigned>(s.data.size()));
  b.insert(b.end(), s.data.begin(), s.data.end());
  return b;
}

}  // namespace

// 250 ms at 22050 Hz is 5512.5 frames, hence the margin of one. Two bytes per frame show that
// samples are kept as 16 bits and the single channel is not doubled.
TEST(SoundDataTest, MonoWavAt22050KeepsItsRateAndItsOneChannel) {
  auto s = SoundData::load(fixture("beep.wav"));
  EXPECT_EQ(s->rate(), 22050);
  EXPECT_EQ(s->channels(), 1);
  EXPECT_NEAR(s->lengthMs(), 250.0, 0.1);
  EXPECT_NEAR(static_cast<double>(s->frames()), 5512.5, 1.0);
  EXPECT_EQ(s->sampleBytes(), s->frames() * 2);
  // A 440 Hz sine over 0.25 s crosses zero about 220 times, on both channels alike.
  EXPECT_NEAR(crossings(*s, 0), 220, 3);
  for (std::size_t f = 0; f < s->frames(); f += 97) EXPECT_EQ(s->left(f), s->right(f));
  EXPECT_GT(peak(*s), 0.5f);
  EXPECT_LE(peak(*s), 1.0f);
}

TEST(SoundDataTest, EightBitStereoWavKeepsItsChannelsApart) {
  auto s = SoundData::load(fixture("stereo8.wav"));  // 300 Hz left, 600 Hz right, 11025 Hz
  EXPECT_NEAR(s->lengthMs(), 500.0, 0.2);
  // Half a second at 300 Hz has 150 cycles and so 300 sign changes; the right channel has twice as
  // many, so swapped channels would fail.
  EXPECT_NEAR(crossings(*s, 0), 300, 4);
  EXPECT_NEAR(crossings(*s, 1), 600, 6);
}

TEST(SoundDataTest, OggFilesDecode) {
  auto stereo = SoundData::load(fixture("tone.ogg"));
  EXPECT_NEAR(stereo->lengthMs(), 1000.0, 1.0);
  EXPECT_NEAR(crossings(*stereo, 0), 880, 10);
  auto mono = SoundData::load(fixture("mono48k.ogg"));  // 500 Hz at 48 kHz
  EXPECT_NEAR(mono->lengthMs(), 300.0, 1.0);
  // Reads the right side of a mono file: 500 Hz for 0.3 s is 150 cycles, or 300 sign changes.
  EXPECT_NEAR(crossings(*mono, 1), 300, 6);
}

TEST(SoundDataTest, WavSampleValuesMapToMinusOneToOne) {
  WavLayout eight;
  eight.bits = 8;
  eight.channels = 2;
  // Eight-bit samples are unsigned around 128, so 192 maps to (192 - 128) / 128 = 0.5 and 255
  // stops just short of 1.
  eight.data = {0, 255, 128, 192};  // frame 1: full negative / near full positive; frame 2: zero / half
  eight.extraChunkBefore = true;
  auto a = SoundData::decode(makeWav(eight), "eight");
  ASSERT_EQ(a->frames(), 2u);
  EXPECT_FLOAT_EQ(a->left(0), -1.0f);
  EXPECT_NEAR(a->right(0), 127.0f / 128.0f, 1e-6);
  EXPECT_FLOAT_EQ(a->left(1), 0.0f);
  EXPECT_FLOAT_EQ(a->right(1), 0.5f);

  WavLayout sixteen;
  sixteen.data = {0x00, 0x80, 0x00, 0x40};  // -32768, 16384
  auto b = SoundData::decode(makeWav(sixteen), "sixteen");
  ASSERT_EQ(b->frames(), 2u);
  EXPECT_FLOAT_EQ(b->left(0), -1.0f);
  EXPECT_FLOAT_EQ(b->right(1), 0.5f);
}

// Wider and float samples, as sound editors export them, keep their top 16 bits.
TEST(SoundDataTest, WideAndFloatWavDecodeTo16Bits) {
  // The 32-bit integer case starts with 0x800000FF: its top 16 bits are 0x8000, or -32768, and the
  // low FF must vanish for the result to be exactly -1. Format 1 is integer PCM and 3 is float.
  const struct {
    const char* name;
    unsigned format, bits;
    std::vector<std::uint8_t> data;  // two samples: full negative, then a half
  } cases[] = {
      {"24-bit", 1, 24, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40}},
      {"32-bit", 1, 32, {0xFF, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40}},
      {"32-bit float", 3, 32, {0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x00, 0x3F}},
      {"64-bit float", 3, 64, {0, 0, 0, 0, 0, 0, 0xF0, 0xBF, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}},
  };
  for (const auto& c : cases) {
    WavLayout layout;
    layout.format = c.format;
    layout.bits = c.bits;
    layout.data = c.data;
    auto d = SoundData::decode(makeWav(layout), c.name);
    ASSERT_EQ(d->frames(), 2u) << c.name;
    EXPECT_FLOAT_EQ(d->left(0), -1.0f) << c.name;
    EXPECT_FLOAT_EQ(d->left(1), 0.5f) << c.name;
  }
  WavLayout loud;  // float samples past full scale are clamped, NaN is silence
  loud.format = 3;
  loud.bits = 32;
  loud.data = {0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0xC0, 0x7F};  // 10.0, NaN
  auto d = SoundData::decode(makeWav(loud), "loud");
  // The margin leaves room for the largest 16-bit value, 32767 / 32768, which is slightly below 1.
  EXPECT_NEAR(d->left(0), 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(d->left(1), 0.0f);
}

TEST(SoundDataTest, OversizedDataChunkKeepsTheWholeFramesPresent) {
  WavLayout s;
  s.channels = 2;
  s.data = {1, 0, 2, 0, 3, 0};  // one whole stereo frame and half of another
  // The chunk claims about 2 GB but six bytes are there; at four bytes a frame only one frame is
  // complete.
  s.dataSizeOverride = 0x7FFFFFFF;
  auto d = SoundData::decode(makeWav(s), "streamed");
  EXPECT_EQ(d->frames(), 1u);
}

TEST(SoundDataTest, UnreadableFilesAreRefusedWithAReason) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // Each layout departs from a readable one in what its case is about and carries no samples, so
  // the refusal must come from the format fields.
  WavLayout bits12;
  bits12.bits = 12;
  WavLayout floatFormat;
  floatFormat.format = 3;
  floatFormat.bits = 16;
  WavLayout adpcm;
  adpcm.format = 2;
  WavLayout sixChannels;
  sixChannels.channels = 6;
  std::vector<std::uint8_t> noData = makeWav(WavLayout{});
  // 12 bytes of RIFF header and 24 of format chunk make 36, so the cut falls right before the data
  // tag.
  noData.resize(36);  // header and format only
  // The OggS mark sends these bytes to the OGG decoder, and the page then breaks off after ten
  // bytes.
  std::vector<std::uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0};
  std::vector<Case> cases = {
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "neither OGG Vorbis nor WAV"},
      {"12-bit", makeWav(bits12), "12 bits per sample"},
      {"16-bit float", makeWav(floatFormat), "float WAV has 16 bits per sample"},
      {"adpcm", makeWav(adpcm), "neither integer nor float PCM (format 2)"},
      {"six channels", makeWav(sixChannels), "6 channels"},
      {"no data", noData, "no data chunk"},
      {"broken ogg", ogg, "OGG"},
  };
  for (const Case& c : cases) {
    try {
      SoundData::decode(c.bytes, c.name);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const SoundFormatError& e) {
      std::string message = e.what();
      // Searching backwards from position 0 can match only at the very start, so the message has
      // to begin with the sound's name.
      EXPECT_EQ(message.rfind(std::string(c.name) + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
  // A file that cannot be opened raises the same exception type as a malformed one, so callers
  // need just one handler.
  EXPECT_THROW(SoundData::load(fixture("missing.wav")), SoundFormatError);
  // A codebook of 65535 dimensions made the decoder's value count infinite (then cast to int).
  try {
    SoundData::load(fixture("../fuzz/fuzz_ogg/codebook-of-65535-dimensions.ogg"));
    ADD_FAILURE() << "the stream was accepted";
  } catch (const SoundFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("codebook values out of range"), std::string::npos) << e.what();
  }
}
