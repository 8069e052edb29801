#include <gtest/gtest.h>

#include <random>

#include "runtime/platform/Random.h"

namespace runtime {
namespace {

#ifdef __GLIBCXX__
// Seeded runs must not change on the desktop now that the distributions are our own (and the
// same in the browser's standard library): they follow libstdc++'s step for step.
TEST(RandomTest, SeededSequencesAreTheDesktopStandardLibrarysOnes) {
  for (uint64_t seed : {1ull, 7ull, 123456789ull}) {
    Random::seed(seed);
    std::mt19937_64 reference(seed);
    for (int i = 0; i < 2000; ++i) {
      uint32_t n = static_cast<uint32_t>(i % 5 == 0 ? 0xFFFFFFFFu - i : 1 + i % 37);
      ASSERT_EQ(Random::below(n), std::uniform_int_distribution<uint32_t>(0, n - 1)(reference)) << seed << " " << i;
      ASSERT_EQ(Random::next(), std::uniform_real_distribution<double>(0.0, 1.0)(reference)) << seed << " " << i;
    }
  }
}
#endif

TEST(RandomTest, ValuesStayInTheirRanges) {
  Random::seed(3);
  for (int i = 0; i < 10000; ++i) {
    double d = Random::next();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    ASSERT_LT(Random::below(3), 3u);
  }
  EXPECT_EQ(Random::below(0), 0u);
}

}  // namespace
}  // namespace runtime
