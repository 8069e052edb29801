#include <gtest/gtest.h>

#include "runtime/web/PagePacing.h"

namespace runtime::web {
namespace {

// Frames run over `ms` of repaints every `repaint_ms`, starting at `from`.
int framesOver(PagePacing& pacing, double from, double ms, double repaint_ms) {
  int frames = 0;
  for (double t = from; t < from + ms; t += repaint_ms) frames += pacing.frameDue(t) ? 1 : 0;
  return frames;
}

TEST(PagePacingTest, FramesFollowTheStageRateWhateverTheDisplayRate) {
  struct Case {
    double stage_fps, repaint_hz;
    int expected;  // frames in one second
  };
  const Case cases[] = {{24, 60, 24}, {30, 60, 30}, {30, 120, 30}, {24, 144, 24}, {60, 60, 60}, {30, 30, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stage_fps << " fps at " << c.repaint_hz << " Hz");
    PagePacing pacing(c.stage_fps);
    EXPECT_NEAR(framesOver(pacing, 1000, 1000, 1000 / c.repaint_hz), c.expected, 1);
  }
}

TEST(PagePacingTest, RepaintsThatComeAHairEarlyStillRunTheirFrame) {
  PagePacing pacing(30);  // a frame every 33.3 ms on a 30 Hz display with jitter
  ASSERT_TRUE(pacing.frameDue(0));
  EXPECT_TRUE(pacing.frameDue(32.5));
  EXPECT_TRUE(pacing.frameDue(66.0));
  EXPECT_FALSE(pacing.frameDue(80));
}

TEST(PagePacingTest, AfterAHiddenTabOneFrameRunsAndThenTheNormalPaceNoBurst) {
  PagePacing pacing(24);
  framesOver(pacing, 0, 1000, 1000.0 / 60);
  // No repaints for ten seconds, then repaints again.
  EXPECT_TRUE(pacing.frameDue(11000));
  EXPECT_EQ(framesOver(pacing, 11000 + 1000.0 / 60, 100, 1000.0 / 60), 2);  // 100 ms at 24 fps, not a catch-up
}

}  // namespace
}  // namespace runtime::web
