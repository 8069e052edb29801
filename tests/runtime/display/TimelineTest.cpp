/*
 * Checks how a Clip makes, keeps and replaces its children as it moves over the frames of a
 * timeline. A test describes the timeline with TimelineBuilder: source() says how a child is made
 * and with which parameters, and key() places it from a frame on for a number of frames. The
 * sample classes note their steps in one shared journal, which the fixture points at its own log,
 * so the order of construction, parameters, events and scripts can be compared as a list of
 * strings.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"

using namespace runtime;

namespace tl {

// Null outside a TimelineFixture test; note() then drops the message, so these classes can be used
// without a log.
std::vector<std::string>* journal = nullptr;
void note(const std::string& s) {
  if (journal) journal->push_back(s);
}

// A child that records when it is constructed, whether its parent was there, and its parameter.
class Probe : public Clip {
  RT_OBJECT(Probe, Clip)
  void construct() override {
    Clip::construct();
    // A parent without a name prints as nothing, so "parent= speed=0" still means that there was
    // one; no parent at all prints "none".
    note(name() + ":construct parent=" + (parent() ? parent()->name() : "none") + " speed=" + std::to_string(int(speed)));
    addEventListener(Event::ADDED_TO_STAGE, fn([this](Value) { note(name() + ":added"); }));
  }
  double speed = 0;
  static void describe(ClassBuilder<Probe>& b) {
    // A setter instead of a plain field, so that the log shows when the parameter arrives in
    // relation to the construction steps.
    b.param("speed", [](Probe& p, const Value& v) {
      p.speed = v.toNumber();
      note(p.name() + ":param");
    });
  }
};

// A parent whose own construction steps look at its frame-1 children.
class Holder : public Clip {
  RT_OBJECT(Holder, Clip)
  void construct() override {
    Clip::construct();
    auto child = getChildByName("kid");
    // "other" also stands for a missing kid, so the two parts have to be read together.
    note(std::string("holder:construct kid=") + (child ? "yes" : "no") +
         " kid-parent=" + (child && child->parent() == this ? "me" : "other"));
    hook();
  }
  // Would appear in the log if the call from construct() did not reach the override in SubHolder.
  virtual void hook() { note("holder:base-hook"); }
};

class SubHolder : public Holder {
  RT_OBJECT(SubHolder, Holder)
  void hook() override { note("holder:sub-hook"); }
};

// A child that sends its parent clip to frame 2 while it is being made.
class Jumper : public Clip {
  RT_OBJECT(Jumper, Clip)
  void construct() override {
    Clip::construct();
    note("jumper:construct");
    // The parent is still placing its frame-1 children here, so its frame work is entered again
    // from within itself. With no parent, or one that is no Clip, the cast gives null and nothing
    // happens.
    if (auto* clip = dynamic_cast<Clip*>(parent())) clip->gotoAndStop(2);
  }
};

RT_REGISTER(Probe, "tests.timeline")
RT_REGISTER(Jumper, "tests.timeline")
RT_REGISTER(Holder, "tests.timeline")
RT_REGISTER(SubHolder, "tests.timeline")

PlacementSource probeSource(const std::string& name, double speed) {
  PlacementSource s;
  // Runs each time the placement has to be built, so a child that comes back is a new object.
  s.make = [] { return std::static_pointer_cast<DisplayObject>(Probe::classInfo().instantiate()); };
  s.name = name;
  s.params = {{"speed", Value(speed)}};
  return s;
}

// id is the number under which the timeline's source() was given; a smaller depth lies further
// back.
PlacementState at(int id, double x, int depth = 1) {
  PlacementState s;
  s.id = id;
  s.x = x;
  s.depth = depth;
  return s;
}

}  // namespace tl

using namespace tl;

class TimelineFixture : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  // log dies with the fixture, so a pointer left behind would have later notes written to a
  // destroyed vector.
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> log;
};

TEST_F(TimelineFixture, FrameOneChildrenExistAndAreAttachedWhenTheParentConstructs) {
  auto timeline = TimelineBuilder(1).source(1, probeSource("kid", 7)).key(1, 1, at(1, 0)).build();
  auto stage = Stage::create();
  // instantiate() leaves construct() for later. Name and timeline are set first, and placeDocument
  // then makes the kid before the holder runs its own construction steps.
  auto holder = std::static_pointer_cast<SubHolder>(SubHolder::classInfo().instantiate());
  holder->setName("holder");
  holder->setTimeline(timeline);
  stage->placeDocument(holder);
  // The kid's 7 arrives after the holder has constructed, so the kid's construct() still sees the
  // default 0 and cannot rely on a parameter.
  EXPECT_EQ(log, (std::vector<std::string>{"kid:construct parent=holder speed=0", "holder:construct kid=yes kid-parent=me",
                                           "holder:sub-hook", "kid:param", "kid:added"}));
}

TEST_F(TimelineFixture, PlacementKeptAcrossItsSpanAndRebuiltAfterLeavingIt) {
  // Placement 1 lives on frames 1-2 and again on 4; placement 2 from frame 2 to 4.
  auto timeline = TimelineBuilder(4)
                      .source(1, probeSource("a", 1))
                      .source(2, probeSource("b", 2))
                      .key(1, 1, at(1, 0))
                      .key(2, 1, at(1, 10))
                      .key(4, 1, at(1, 20))
                      .key(2, 3, at(2, 0, 0))
                      .build();
  auto clip = make<Clip>(timeline);
  // Holding the pointer keeps the old child alive, so a new one cannot get the same address and
  // pass for it in the comparisons below.
  auto first = clip->getChildByName("a");
  clip->gotoAndStop(2);
  // The key on frame 2 follows the first without a gap, so the child is kept and only moved from 0
  // to 10.
  EXPECT_EQ(clip->getChildByName("a"), first);
  EXPECT_DOUBLE_EQ(first->x(), 10);
  ASSERT_TRUE(clip->getChildByName("b"));
  EXPECT_EQ(clip->getChildIndex(clip->getChildByName("b").get()), 0) << "depth 0 goes behind depth 1";
  clip->gotoAndStop(3);
  // The keys on frames 1 and 2 last one frame each, so nothing places the child on frame 3.
  EXPECT_EQ(clip->getChildByName("a"), nullptr);
  clip->gotoAndStop(4);
  auto again = clip->getChildByName("a");
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);
  EXPECT_DOUBLE_EQ(again->x(), 20);
  clip->gotoAndStop(1);
  EXPECT_NE(clip->getChildByName("a"), again) << "frames 4 and 1 are different spans";
}

TEST_F(TimelineFixture, GotoFromCodeFinishesFrameWorkBeforeReturning) {
  auto timeline = TimelineBuilder(3)
                      .source(1, probeSource("kid", 5))
                      .key(3, 1, at(1, 0))
                      .label(3, "end")
                      .action(3, FrameAction::stop())
                      .build();
  auto clip = make<Clip>(timeline);
  clip->addFrameScript(3, fn([&] { log.push_back("script3"); }));
  log.clear();
  clip->gotoAndPlay("end");
  // There is no stage and no tick here: the child, its parameter and the script are all done when
  // gotoAndPlay returns.
  EXPECT_EQ(log, (std::vector<std::string>{"kid:construct parent= speed=0", "kid:param", "script3"}));
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_FALSE(clip->isPlaying()) << "the authored stop ran";
  EXPECT_EQ(clip->currentLabel(), "end");
}

TEST_F(TimelineFixture, InterpolatedPlacementLandsBetweenKeyframes) {
  PlacementState from = at(1, 0), to = at(1, 100);
  from.alpha = 0;
  // The last argument of the first key asks for interpolation towards the next one. It spans 4
  // frames over a distance of 100, so each frame adds 25, and frame 5 takes the second key as it
  // is.
  auto timeline = TimelineBuilder(5).source(1, probeSource("kid", 0)).key(1, 4, from, true).key(5, 1, to).build();
  auto clip = make<Clip>(timeline);
  // Fetched once on frame 1 and read up to frame 5, so the same child must be carried across both
  // keys.
  auto kid = clip->getChildByName("kid");
  std::vector<double> xs;
  for (int f = 2; f <= 5; ++f) {
    clip->gotoAndStop(f);
    xs.push_back(kid->x());
  }
  EXPECT_EQ(xs, (std::vector<double>{25, 50, 75, 100}));
  EXPECT_DOUBLE_EQ(kid->alpha(), 1);
}

TEST_F(TimelineFixture, PlayingClipsAdvanceOnTheStageAndLoop) {
  auto timeline = TimelineBuilder(3).build();
  auto stage = Stage::create();
  auto on = make<Clip>(timeline);
  auto off = make<Clip>(timeline);
  stage->addChild(on);
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    stage->tick();
    frames.push_back(on->currentFrame());
  }
  // Starting from frame 1, the third tick wraps around. off shares the timeline but is on no
  // stage, so it does not move.
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2}));
  EXPECT_EQ(off->currentFrame(), 1);
}

TEST_F(TimelineFixture, FrameScriptReplacedAndRemoved) {
  auto clip = make<Clip>(TimelineBuilder(2).build());
  clip->addFrameScript(2, fn([&] { log.push_back("old"); }));
  clip->addFrameScript(2, fn([&] { log.push_back("new"); }));
  clip->gotoAndStop(2);
  // Moves off frame 2 so that the last go-to enters it anew, this time without a script.
  clip->gotoAndStop(1);
  clip->addFrameScript(2, nullptr);
  clip->gotoAndStop(2);
  EXPECT_EQ(log, (std::vector<std::string>{"new"}));
}

TEST_F(TimelineFixture, AChildsGotoWhileItIsMadeEndsTheOldFramesWork) {
  PlacementSource jumper;
  jumper.make = [] { return std::static_pointer_cast<DisplayObject>(Jumper::classInfo().instantiate()); };
  jumper.name = "jumper";
  // Frame 1: the jumper, then "late" above it; frame 2 shows only "second".
  auto timeline = TimelineBuilder(2)
                      .source(1, jumper)
                      .source(2, probeSource("late", 1))
                      .source(3, probeSource("second", 3))
                      .key(1, 1, at(1, 0, 1))
                      .key(1, 1, at(2, 0, 2))
                      .key(2, 1, at(3, 0, 1))
                      .action(1, FrameAction::play())
                      .build();
  // In the first round the jumper interrupts the making of the clip, in the second a go-to from
  // code. Both times frame 1 places the jumper, its construct() sends the clip to frame 2, and the
  // rest of frame 1, the later child and the play action, must be given up.
  for (bool from_code : {false, true}) {
    log.clear();
    auto clip = make<Clip>(timeline);  // entering frame 1 while the clip is made
    if (from_code) {
      log.clear();
      clip->gotoAndStop(1);  // and from code
    }
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying()) << "frame 1's own action must not run after the go-to";
    EXPECT_EQ(clip->getChildByName("late"), nullptr) << "frame 1's later child was added to frame 2";
    EXPECT_EQ(clip->getChildByName("jumper"), nullptr);
    ASSERT_NE(clip->getChildByName("second"), nullptr);
    EXPECT_EQ(clip->numChildren(), 1);
    // A child that was made and thrown away again would not show among the children, so the log is
    // checked as well.
    EXPECT_EQ(std::count(log.begin(), log.end(), "late:construct parent= speed=0"), 0) << ::testing::PrintToString(log);
  }
}
