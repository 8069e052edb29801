/*
 * Runs Transition over a short timeline whose frames hold different sets of cover clips, and
 * checks in which stage tick the fill and done callbacks arrive. go starts a move and logs each
 * callback with the tick count at that moment; tick and runUntil advance the stage and the count
 * together, so the logged strings are exact timings. The frame number passed to go picks the
 * behaviour: two clips one after the other, one animation that announces its own fill point, or no
 * usable cover.
 */
#include "game_engine/elements/Transition.h"

#include <gtest/gtest.h>

#include "game_engine/FlowFixtures.h"
#include "runtime/platform/Console.h"

using game_engine::elements::Transition;
using game_engine::entity::Animation;
using runtime::Clip;
using namespace tests::flow;

namespace {

// These are both the frames of the timeline below and the numbers passed to go. Frame 1 holds no
// cover, so the transition starts out empty.
constexpr int TWO_CLIPS = 2, SINGLE_CLIP = 3, START_ONLY = 4, BOTH_KINDS = 5;
constexpr int COVER_FRAMES = 5;   // each half of the two-clip cover
constexpr int INNER_FRAMES = 10;  // the single-clip cover
constexpr int FILL_FRAME = 4;

TimelinePtr transitionFrames() {
  auto half = plainFrames(COVER_FRAMES);
  // The "sound" info comes before the fill frame, so a transition that took just any info for the
  // fill would log it at tick 1 instead of 3.
  auto anim = animationHolding(coverFrames(INNER_FRAMES, FILL_FRAME, {{2, "sound"}}));
  return TimelineBuilder(5)
      .source(1, placement<Clip>("start_animation", half))
      .source(2, placement<Clip>("end_animation", half))
      .source(3, placement<Animation>("cover_anim", anim))
      .source(4, placement<Clip>("start_animation", half))
      .source(5, placement<Clip>("start_animation", half))
      .source(6, placement<Clip>("end_animation", half))
      .source(7, placement<Animation>("spare_anim", anim))
      .key(TWO_CLIPS, 1, at(1, 1))
      .key(TWO_CLIPS, 1, at(2, 2))
      .key(SINGLE_CLIP, 1, at(3, 1))
      .key(START_ONLY, 1, at(4, 1))
      .key(BOTH_KINDS, 1, at(5, 1))
      .key(BOTH_KINDS, 1, at(6, 2))
      .key(BOTH_KINDS, 1, at(7, 3))
      .build();
}

class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Console::setSink([](const std::string&) {});
    runtime::Console::startCapture();
    stage = runtime::Stage::create();
    transition = unbuilt<Transition>(transitionFrames(), "transition");
    stage->placeDocument(transition);
    stage->tick();  // created
  }
  void TearDown() override {
    runtime::Console::stopCapture();
    runtime::Console::setSink(nullptr);
  }

  void go(int frame) {
    transition->go(frame, runtime::fn([this] { log.push_back("fill@" + std::to_string(ticks)); }),
                   runtime::fn([this] { log.push_back("done@" + std::to_string(ticks)); }));
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Counted before the stage moves, so a callback that runs inside this tick logs this tick's
      // number.
      ++ticks;
      stage->tick();
    }
  }
  // Ticks until the callbacks have logged `entries` lines (at most `limit` ticks).
  void runUntil(std::size_t entries, int limit = 100) {
    // Stopping right at the callback lets a test look at the clips as they stand in that very
    // tick. If the limit runs out, the log comparison that follows fails.
    for (int i = 0; i < limit && log.size() < entries; ++i) tick();
  }
  std::shared_ptr<Clip> child(const std::string& name) const {
    return std::dynamic_pointer_cast<Clip>(transition->getChildByName(name));
  }
  std::shared_ptr<Clip> innerCover(const std::string& anim_name) const {
    auto anim = std::dynamic_pointer_cast<Clip>(transition->getChildByName(anim_name));
    return anim ? std::dynamic_pointer_cast<Clip>(anim->getChildByName("cover")) : nullptr;
  }

  runtime::StagePtr stage;
  std::shared_ptr<Transition> transition;
  std::vector<std::string> log;
  // SetUp's own tick is not counted, so a move started at the top of a test begins at 0.
  int ticks = 0;
};

}  // namespace

// With 0 there is no cover to wait for: both callbacks run inside go, hence the @0, and the
// playhead stays where it was.
TEST_F(TransitionTest, NumberZeroRunsFillThenDoneBeforeReturningAndKeepsTheFrame) {
  transition->gotoAndStop(SINGLE_CLIP);
  go(0);
  EXPECT_EQ(log, (std::vector<std::string>{"fill@0", "done@0"}));
  EXPECT_EQ(transition->currentFrame(), SINGLE_CLIP);
}

TEST_F(TransitionTest, TwoClipCoverFillsAtTheStartClipsEndAndIsDoneAtTheEndClipsEnd) {
  go(TWO_CLIPS);
  auto start = child("start_animation"), end = child("end_animation");
  ASSERT_TRUE(start && end);
  EXPECT_TRUE(start->visible());
  EXPECT_FALSE(end->visible()) << "the uncovering half waits hidden";
  runUntil(1);
  // Frames 1 -> 5 take four ticks; the start clip holds its covering last frame.
  EXPECT_EQ(log, (std::vector<std::string>{"fill@4"}));
  EXPECT_EQ(start->currentFrame(), COVER_FRAMES);
  EXPECT_FALSE(start->isPlaying());
  // The swap comes one tick after the fill, so the covering frame stays in view during the tick in
  // which the unit changes.
  tick();
  EXPECT_FALSE(start->visible());
  EXPECT_EQ(start->currentFrame(), 1);
  EXPECT_TRUE(end->visible());
  // The end clip goes from frame 1 to 5 in ticks 5 to 8.
  runUntil(2);
  EXPECT_EQ(log, (std::vector<std::string>{"fill@4", "done@8"}));
  EXPECT_FALSE(end->visible());
  EXPECT_EQ(end->currentFrame(), 1);
}

TEST_F(TransitionTest, SingleClipCoverHoldsStillOneTickWhileTheUnitChanges) {
  go(SINGLE_CLIP);
  auto inner = innerCover("cover_anim");
  ASSERT_TRUE(inner);
  runUntil(1);
  // The "sound" info on frame 2 did not fill; "fill" on frame 4 did, three ticks in.
  EXPECT_EQ(log, (std::vector<std::string>{"fill@3"}));
  EXPECT_EQ(inner->currentFrame(), FILL_FRAME);
  EXPECT_FALSE(inner->isPlaying()) << "the cover is still while the unit changes";
  tick();
  EXPECT_EQ(inner->currentFrame(), FILL_FRAME + 1) << "and moves again on the next tick";
  runUntil(2);
  // From frame 4 to the last frame, 10, there are six steps at one a tick: 3 + 6 = 9.
  EXPECT_EQ(log, (std::vector<std::string>{"fill@3", "done@9"}));
  auto anim = std::dynamic_pointer_cast<Animation>(transition->getChildByName("cover_anim"));
  EXPECT_FALSE(anim->visible());
  EXPECT_EQ(inner->currentFrame(), 1) << "reset for the next move";
}

// Each kind runs twice in a row. A listener or frame action left over from the first move would
// show up as an extra entry, which the idle ticks give time to arrive.
TEST_F(TransitionTest, TwoMovesWithTheSameCoverEachFillAndFinishOnce) {
  for (int kind : {SINGLE_CLIP, TWO_CLIPS}) {
    SCOPED_TRACE(kind);
    log.clear();
    go(kind);
    runUntil(2);
    go(kind);
    runUntil(4);
    tick(30);  // nothing more arrives
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].substr(0, 4), "fill");
    EXPECT_EQ(log[1].substr(0, 4), "done");
    EXPECT_EQ(log[2].substr(0, 4), "fill");
    EXPECT_EQ(log[3].substr(0, 4), "done");
  }
}

TEST_F(TransitionTest, AFrameWithoutACompleteCoverWarnsAndRunsNeitherCallback) {
  // This frame has a start_animation but no end_animation. The 20 ticks are well beyond the 8 that
  // a complete pair takes.
  go(START_ONLY);
  tick(20);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(runtime::Console::lines(),
            (std::vector<std::string>{"[Transition] Warning: No transition animations were found on frame 4"}));
}

TEST_F(TransitionTest, BothKindsOnAFrameUseTheTwoClipsAndLeaveTheAnimationAlone) {
  go(BOTH_KINDS);
  auto spare = std::dynamic_pointer_cast<Animation>(transition->getChildByName("spare_anim"));
  ASSERT_TRUE(spare);
  runUntil(2);
  // These are the timings of the two-clip cover. The animation would have filled at tick 3, and
  // its inner clip would have left frame 1.
  EXPECT_EQ(log, (std::vector<std::string>{"fill@4", "done@8"}));
  EXPECT_FALSE(spare->isPlayingAnimation());
  EXPECT_EQ(innerCover("spare_anim")->currentFrame(), 1);
}
