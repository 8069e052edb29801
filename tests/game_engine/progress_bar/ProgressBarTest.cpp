/*
 * Checks how a progress bar turns its step count into the position of a mask over the fill, and
 * how the loading bar limits those steps by loaded fraction and delay. A bar moves an authored
 * mask if it has one and otherwise makes its own from the fill's bounds. The mask starts one width
 * to the left of its full position and slides right by width / steps with each move(). Setting the
 * steps empties the bar, so it comes before the moves. Fatal errors are recorded by the fixture as
 * console lines and exit requests, and the test runs on after them.
 */
#include "game_engine/progress_bar/ProgressBar.h"

#include <gtest/gtest.h>

#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/progress_bar/BarArt.h"
#include "game_engine/progress_bar/HorizontalProgressBar.h"
#include "game_engine/progress_bar/LoadingBar.h"
#include "runtime/display/Stage.h"

namespace {

using game_engine::progress_bar::HorizontalProgressBar;
using game_engine::progress_bar::LoadingBar;
using game_engine::progress_bar::ProgressBar;
using tests::flow::built;

class ProgressBarTest : public tests::error::ConsoleAndExitFixture {
 protected:
  template <class B = HorizontalProgressBar>
  std::shared_ptr<B> bar(bool with_fill = true, bool with_mask = false) {
    return built<B>(tests::bars::barArt(with_fill, with_mask), "bar");
  }
  // Unchecked cast: use it only on a bar whose "fill" exists and is a Clip.
  runtime::Clip& fillOf(ProgressBar& b) { return static_cast<runtime::Clip&>(*b.getChildByName("fill")); }
};

TEST_F(ProgressBarTest, WithoutAnAuthoredMaskTheFillGetsAMaskOfItsOwnThatStartsBesideIt) {
  auto b = bar();
  runtime::Clip& fill = fillOf(*b);
  ASSERT_TRUE(b->mask());
  EXPECT_EQ(b->mask()->parent(), &fill);
  EXPECT_EQ(fill.mask(), b->mask());
  runtime::Rectangle shown = b->mask()->getBounds(&fill);
  EXPECT_DOUBLE_EQ(shown.width, tests::bars::kFillArt.width);
  EXPECT_DOUBLE_EQ(shown.height, tests::bars::kFillArt.height);
  EXPECT_DOUBLE_EQ(shown.y, tests::bars::kFillArt.y);
  // Empty: the mask ends where the fill begins, so nothing of the fill shows.
  EXPECT_DOUBLE_EQ(shown.x + shown.width, tests::bars::kFillArt.x);
}

TEST_F(ProgressBarTest, EachStepSlidesTheMaskByItsShareUntilTheWholeFillShows) {
  auto b = bar();
  // The mask is 200 wide and starts at 10 - 200 = -190; four steps of 50 take it to -140, -90, -40
  // and 10, where it covers the fill exactly.
  b->steps(4);
  std::vector<double> xs;
  for (int i = 0; i < 4; ++i) {
    b->move();
    xs.push_back(b->mask()->x());
  }
  EXPECT_EQ(xs, (std::vector<double>{-140, -90, -40, 10}));
  EXPECT_EQ(b->mask()->getBounds(&fillOf(*b)), tests::bars::kFillArt);
  b->moveBack();
  EXPECT_DOUBLE_EQ(b->mask()->x(), -40);
  EXPECT_EQ(b->count(), 3u);
}

TEST_F(ProgressBarTest, AnAuthoredMaskIsTheOneThatMovesAndItMasksTheFill) {
  auto b = bar<LoadingBar>(true, true);
  ASSERT_TRUE(b->n_mask);
  EXPECT_EQ(b->mask(), b->n_mask);
  EXPECT_EQ(fillOf(*b).mask(), b->n_mask);
  // An authored mask marks the full position, so the empty bar has it at 60 - 200 = -140. Two
  // steps of 100 bring it through -40 back to 60.
  EXPECT_DOUBLE_EQ(b->mask()->x(), tests::bars::kMaskX - tests::bars::kMaskArt.width);
  b->steps(2);
  b->move();
  b->move();
  EXPECT_DOUBLE_EQ(b->mask()->x(), tests::bars::kMaskX);
}

// The fill is needed only to build a mask from, so its absence is no error here.
TEST_F(ProgressBarTest, AnAuthoredMaskNeedsNoFill) {
  auto b = bar(false, true);
  EXPECT_TRUE(exit_requests.empty());
  EXPECT_EQ(b->mask(), b->getChildByName("n_mask"));
}

TEST_F(ProgressBarTest, ABarWithNeitherMaskNorFillIsAFatalError) {
  bar(false, false);
  // One failure gives one exit request and two lines: the error, which names the missing fill, and
  // the termination notice.
  EXPECT_EQ(exit_requests.size(), 1u);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_NE(lines()[0].find("\"fill\""), std::string::npos) << lines()[0];
  EXPECT_EQ(lines()[1], "Forced program termination.");
}

TEST_F(ProgressBarTest, AFillThatIsNoClipIsAFatalError) {
  runtime::TimelineBuilder b(1);
  // The child has the right name but is a Shape, so finding it by name is not enough.
  b.source(1, tests::bars::rectShape("fill", tests::bars::kFillArt)).key(1, 1, tests::flow::at(1, 0));
  built<HorizontalProgressBar>(b.build(), "bar");
  EXPECT_EQ(exit_requests.size(), 1u);
  ASSERT_FALSE(lines().empty());
  EXPECT_NE(lines()[0].find("\"fill\""), std::string::npos) << lines()[0];
}

TEST_F(ProgressBarTest, BecomingFullCallsTheDoneFunctionOnceAndAFullBarMakesNoStep) {
  auto b = bar();
  int done = 0;
  // The third move() both fills the bar and calls the function before it returns true. A fourth
  // still returns true, since the bar is full, but changes neither count, mask nor the number of
  // calls.
  b->done_func(runtime::fn([&done] { ++done; }));
  b->steps(3);
  EXPECT_FALSE(b->move());
  EXPECT_FALSE(b->move());
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(b->move());
  EXPECT_EQ(done, 1);
  double x = b->mask()->x();
  EXPECT_TRUE(b->move());
  EXPECT_EQ(b->count(), 3u);
  EXPECT_EQ(done, 1);
  EXPECT_DOUBLE_EQ(b->mask()->x(), x);
}

TEST_F(ProgressBarTest, MovingBackReportsEmptyAndAnEmptyBarStaysEmpty) {
  auto b = bar();
  b->steps(2);
  b->move();
  b->move();
  // The result of moveBack() means "empty now": false at 2 - 1 = 1, true at 0, and true again
  // without a step when there is nothing to take back.
  EXPECT_FALSE(b->moveBack());
  EXPECT_TRUE(b->moveBack());
  EXPECT_EQ(b->count(), 0u);
  double x = b->mask()->x();
  EXPECT_TRUE(b->moveBack());
  EXPECT_EQ(b->count(), 0u);
  EXPECT_DOUBLE_EQ(b->mask()->x(), x);
}

TEST_F(ProgressBarTest, SettingTheStepsEmptiesTheBar) {
  auto b = bar();
  double empty_x = b->mask()->x();
  b->steps(5);
  b->move();
  b->move();
  // Set with 2 of 5 steps made; the count and the mask both have to go back, or the new steps
  // would start from a shifted mask.
  b->steps(10);
  EXPECT_EQ(b->count(), 0u);
  EXPECT_DOUBLE_EQ(b->mask()->x(), empty_x);
}

// ---- the loading bar ----

TEST_F(ProgressBarTest, TheLoadingBarNeverGetsAheadOfTheLoadedFraction) {
  // At fraction 0.5 the limit is 60 * 0.5 = 30 steps, however often load() is called. Only the
  // call that fills the bar returns true; unlike move(), a later call on the full bar returns
  // false.
  auto b = bar<LoadingBar>();
  b->steps(60);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(b->load(0.5));
  EXPECT_EQ(b->count(), 30u);
  for (int i = 0; i < 29; ++i) EXPECT_FALSE(b->load(1.0));
  EXPECT_TRUE(b->load(1.0));
  EXPECT_EQ(b->count(), 60u);
  // Full: nothing is behind any more.
  EXPECT_FALSE(b->load(1.0));
}

TEST_F(ProgressBarTest, TheDelayGivesOneStepPerFrameAndNeverNone) {
  struct Case {
    double fps;
    double delay;
    uint32_t steps;
  };
  // Steps are fps * delay rounded down, but at least 1: 30 * 0.99 = 29.7 gives 29, while 60 *
  // 0.001 = 0.06 would give 0 and is raised to 1.
  for (const Case& c : {Case{30, 2, 60}, Case{24, 0.5, 12}, Case{30, 0.99, 29}, Case{30, 0, 1}, Case{60, 0.001, 1}}) {
    auto stage = runtime::Stage::create(1024, 768, c.fps);
    auto b = bar<LoadingBar>();
    // The frame rate comes from the stage, so the bar has to be on it before the delay is set.
    stage->addChild(b);
    b->setDalay(c.delay);
    EXPECT_EQ(b->steps(), c.steps) << c.delay << " s at " << c.fps << " fps";
  }
}

TEST_F(ProgressBarTest, ABarOfOneStepIsFullAtTheFirstLoad) {
  auto b = bar<LoadingBar>();
  b->setDalay(0);
  EXPECT_TRUE(b->load(1.0));
}

}  // namespace
