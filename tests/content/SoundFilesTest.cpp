#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "runtime/sound/SoundData.h"

// The game's own sounds in content/sounds: each decodes, has the length its use needs, is
// neither silent nor clipped, and starts and ends at rest so that it never pops (the music
// loops, so its end runs straight into its start).

namespace runtime::sound {
namespace {

namespace fs = std::filesystem;

struct SoundCase {
  const char* name;
  double minMs, maxMs;
};

const SoundCase kSounds[] = {
    {"Click", 30, 200},
    {"PutItemDressup", 200, 1000},
    {"Music", 60000, 70000},  // a tune of at least a minute
};

float peakOf(const SoundData& s) {
  float peak = 0;
  for (std::size_t i = 0; i < s.frames(); ++i) peak = std::max({peak, std::fabs(s.left(i)), std::fabs(s.right(i))});
  return peak;
}

TEST(SoundFilesTest, EverySoundDecodesWithItsLengthAndLevel) {
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.name);
    fs::path path = fs::path(PROJECT_ROOT_DIR) / "content" / "sounds" / (std::string(c.name) + ".ogg");
    SoundDataPtr s = SoundData::load(path.string());
    ASSERT_TRUE(s);
    EXPECT_GE(s->lengthMs(), c.minMs);
    EXPECT_LE(s->lengthMs(), c.maxMs);
    float peak = peakOf(*s);
    EXPECT_GT(peak, 0.2f) << "too quiet";
    EXPECT_LT(peak, 0.99f) << "clipped";
    // At rest at both ends: no pop when it starts or stops, nor where the music loops.
    EXPECT_LT(std::fabs(s->left(0)), 0.02f);
    EXPECT_LT(std::fabs(s->left(s->frames() - 1)), 0.02f);
  }
}

}  // namespace
}  // namespace runtime::sound
