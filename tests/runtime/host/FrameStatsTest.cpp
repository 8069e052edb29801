#include "runtime/host/FrameStats.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* what;
  std::vector<std::pair<double, double>> frames;  // tick, render
  const char* line;
};

class FrameStatsTest : public testing::TestWithParam<Case> {};

TEST_P(FrameStatsTest, SumsUpTicksRendersAndTheWorstFrame) {
  runtime::FrameStats stats;
  for (auto [tick, render] : GetParam().frames) stats.record(tick, render);
  EXPECT_EQ(stats.summary(), GetParam().line);
}

// 20 frames: the 95th percentile by nearest rank is the 19th smallest, so one outlier stays out of it.
std::vector<std::pair<double, double>> twentyWithOneSlowTick() {
  std::vector<std::pair<double, double>> f(19, {1.0, 2.0});
  f.push_back({30.0, 1.0});
  return f;
}

TEST(FrameStats, AMillionFramesAreCountedWithoutKeepingEachOne) {
  runtime::FrameStats stats;
  for (long i = 0; i < 1000000; ++i) stats.record(i % 20 == 19 ? 40.0 : 16.5, i % 2 ? 3.25 : 2.75);
  EXPECT_EQ(stats.countedTimes(), 4u) << "two different times in each series";
  EXPECT_EQ(stats.summary(), "frames 1000000, tick mean 17.68 ms, p95 16.50 ms, max 40.00 ms, render mean 3.00 ms, p95 3.25 ms, "
                             "max 3.25 ms, worst frame 43.25 ms");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FrameStatsTest,
    testing::Values(
        Case{"none", {}, "frames 0, tick mean 0.00 ms, p95 0.00 ms, max 0.00 ms, render mean 0.00 ms, p95 0.00 ms, max 0.00 ms, worst frame 0.00 ms"},
        // The worst frame is the largest sum of one frame, not the sum of the two maxima.
        Case{"worst of one frame", {{5, 1}, {1, 5}, {2, 2}},
             "frames 3, tick mean 2.67 ms, p95 5.00 ms, max 5.00 ms, render mean 2.67 ms, p95 5.00 ms, max 5.00 ms, worst frame 6.00 ms"},
        Case{"one outlier", twentyWithOneSlowTick(),
             "frames 20, tick mean 2.45 ms, p95 1.00 ms, max 30.00 ms, render mean 1.95 ms, p95 2.00 ms, max 2.00 ms, worst frame 31.00 ms"}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name = info.param.what;
      for (char& c : name) if (c == ' ') c = '_';
      return name;
    });

}  // namespace
