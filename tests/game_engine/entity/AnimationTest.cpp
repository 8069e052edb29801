/*
 * Plays Animation over a three-level tree of clips and checks which playheads run, which callbacks
 * arrive and what state stopping, resetting and finishing leave behind. build makes a fresh tree,
 * registers the callbacks and puts it on a 30 fps stage, so the tree tests call it first and may
 * call it again for a clean start. Announcements sit on timeline frames and reach the test by two
 * routes: the hooks a subclass overrides and the functions registered with addCB. The closing
 * tests cover event copies and the way zoned ancestors answer a query.
 */
#include <gtest/gtest.h>

#include "game_engine/entity/Animation.h"
#include "game_engine/entity/ZonedEntity.h"
#include "game_engine/events/AnimationEvent.h"
#include "game_engine/events/ChildEvent.h"
#include "runtime/display/Stage.h"

using game_engine::entity::Animation;
using game_engine::entity::Entity;
using game_engine::entity::ZonedEntity;
using game_engine::events::AnimationEvent;
using game_engine::events::ChildEvent;
using game_engine::events::ChildEventParam;
using runtime::Clip;
using runtime::FrameAction;
using runtime::PlacementSource;
using runtime::PlacementState;
using runtime::TimelineBuilder;
using runtime::Value;

namespace animation_test {

// Records the protected hooks so that a test can compare them with the registered callbacks. The
// overrides do not call the base class, and the callbacks still run.
class Anim : public Animation {
  RT_OBJECT(Anim, Animation)
  Anim() = default;
  explicit Anim(std::shared_ptr<const runtime::Timeline> t) { setTimeline(std::move(t)); }
  std::vector<std::string> hooks;

 protected:
  void animationDone() override { hooks.push_back("done"); }
  void animationInfo(const Value& info) override { hooks.push_back("info:" + info.toString()); }
};

// Sets the zone that ZonedEntity answers with. Left unset, it is reported as null.
class Zone : public ZonedEntity {
  RT_OBJECT(Zone, ZonedEntity)
  Zone() = default;
  explicit Zone(Value zone) { game_zone = std::move(zone); }
};

RT_REGISTER(Anim, "tests.animation")
RT_REGISTER(Zone, "tests.animation")

PlacementSource clipSource(const std::string& name, std::shared_ptr<const runtime::Timeline> timeline) {
  PlacementSource s;
  // The timeline is shared, but each call makes a new Clip over it, so clips never share a
  // playhead.
  s.make = [timeline] { return std::static_pointer_cast<runtime::DisplayObject>(std::make_shared<Clip>(timeline)); };
  s.name = name;
  return s;
}

PlacementState placement(int id) {
  PlacementState p;
  p.id = id;
  return p;
}

// A clip of `frames` frames holding, over all of them, one child clip made from `child`.
std::shared_ptr<const runtime::Timeline> holding(int frames, const std::string& child_name,
                                                 std::shared_ptr<const runtime::Timeline> child,
                                                 std::vector<std::pair<int, FrameAction>> actions = {}) {
  TimelineBuilder b(frames);
  // With no child timeline the clip is just a run of empty frames, which is how the innermost
  // level is made.
  if (child) b.source(1, clipSource(child_name, child)).key(1, frames, placement(1));
  for (auto& [frame, action] : actions) b.action(frame, action);
  return b.build();
}

}  // namespace animation_test

using namespace animation_test;

// anim (4 frames) > inner (3 frames) > deep (2 frames)
class AnimationTest : public ::testing::Test {
 protected:
  // Builds from the inside out, since each timeline holds the one below it. Calling it again
  // replaces the tree but keeps what calls has logged so far.
  void build(std::vector<std::pair<int, FrameAction>> inner_actions = {},
             std::vector<std::pair<int, FrameAction>> anim_actions = {}) {
    stage = runtime::Stage::create(1024, 768, 30);
    auto deep_tl = holding(2, "", nullptr);
    auto inner_tl = holding(3, "deep", deep_tl, std::move(inner_actions));
    anim = runtime::make<Anim>(holding(4, "inner", inner_tl, std::move(anim_actions)));
    // The children of frame 1 exist as soon as the timeline is set, so the nested clips can be
    // fetched before the tree is on a stage.
    inner = std::dynamic_pointer_cast<Clip>(anim->getChildByName("inner"));
    deep = std::dynamic_pointer_cast<Clip>(inner->getChildByName("deep"));
    anim->addCB(Animation::CB_TYPE_DONE, runtime::fn([this](std::shared_ptr<Animation> a) {
                  calls.push_back(std::string("done:") + (a == anim ? "anim" : "other"));
                }));
    anim->addCB(Animation::CB_TYPE_INFO, runtime::fn([this](std::shared_ptr<Animation> a, std::string info) {
                  calls.push_back(std::string("info:") + (a == anim ? "anim:" : "other:") + info);
                }));
    stage->addChild(anim);
  }
  // Listed from the outside in: anim, inner, deep.
  std::vector<bool> playing() const { return {anim->isPlaying(), inner->isPlaying(), deep->isPlaying()}; }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }

  runtime::StagePtr stage;
  std::shared_ptr<Anim> anim;
  std::shared_ptr<Clip> inner, deep;
  std::vector<std::string> calls;
};

TEST_F(AnimationTest, StartsStoppedWithItsWholeTree) {
  build();
  // No tick has run yet, so the stopped state comes from building the tree and not from its first
  // frame.
  EXPECT_EQ(playing(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(anim->isPlayingAnimation());
  EXPECT_EQ(Animation::CB_TYPE_PLAY_TIME, "CB_PLAY_TIME");
}

TEST_F(AnimationTest, DepthLimitsHowFarDownTheTreeStarts) {
  struct Case {
    int depth;
    std::vector<bool> expected;
  };
  // Depth counts the levels below the animation: 0 starts only itself, 1 adds inner, 2 adds deep.
  // A negative depth has no limit.
  for (const Case& c : {Case{0, {true, false, false}}, Case{1, {true, true, false}}, Case{2, {true, true, true}},
                        Case{-1, {true, true, true}}, Case{-7, {true, true, true}}}) {
    // Each case needs a fresh tree, because playing an animation that already plays changes
    // nothing.
    build();
    anim->playAnimation(c.depth);
    EXPECT_EQ(playing(), c.expected) << "depth " << c.depth;
  }
}

TEST_F(AnimationTest, PlayingTwiceStartsTheTreeOnce) {
  build();
  anim->playAnimation();
  // Stopping inner by hand leaves a mark: if the second play walked the tree again, inner would
  // run. After stopAnimation the next play does walk it again.
  inner->stop();
  anim->playAnimation();
  EXPECT_FALSE(inner->isPlaying());
  anim->stopAnimation();
  anim->playAnimation();
  EXPECT_TRUE(inner->isPlaying());
}

TEST_F(AnimationTest, HiddenBeforePlayingIsHiddenAgainByStopAndResetButNotByDone) {
  build({{3, FrameAction::announceDone()}});
  anim->setVisible(false);
  // Playing shows a hidden animation and remembers that it was hidden, so that a stop or a reset
  // can hide it again.
  anim->playAnimation();
  EXPECT_TRUE(anim->visible());
  anim->stopAnimation();
  EXPECT_FALSE(anim->visible());

  anim->playAnimation();
  // Two ticks take inner from frame 1 to frame 3, where it announces done.
  ticks(2);
  EXPECT_EQ(inner->currentFrame(), 3);
  EXPECT_TRUE(anim->visible()) << "the done stop leaves visibility";
  EXPECT_EQ(calls, (std::vector<std::string>{"done:anim"}));

  // A new tree is needed because the done stop above left the old one visible.
  build();
  anim->setVisible(false);
  anim->playAnimation();
  // This tick moves the three playheads to frame 2, which gives the reset something to undo.
  ticks(1);
  anim->resetAnimation();
  EXPECT_FALSE(anim->visible());
  EXPECT_EQ(std::vector<int>({anim->currentFrame(), inner->currentFrame(), deep->currentFrame()}),
            std::vector<int>({1, 1, 1}));
  EXPECT_EQ(playing(), (std::vector<bool>{false, false, false}));
}

TEST_F(AnimationTest, DoneFromANestedClipEndsTheEnclosingAnimation) {
  // The announcement sits on inner, a plain Clip, and bubbles up to anim, which then stops its
  // whole tree.
  build({{3, FrameAction::announceDone()}});
  anim->playAnimation();
  ticks(1);
  EXPECT_TRUE(calls.empty());
  ticks(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"done:anim"}));
  EXPECT_EQ(anim->hooks, (std::vector<std::string>{"done"}));
  EXPECT_EQ(playing(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(anim->isPlayingAnimation());
}

TEST_F(AnimationTest, PlayChildrenAfterDoneStopsOnlyItsOwnTimeline) {
  build({{3, FrameAction::announceDone()}});
  anim->play_children_after_done(true);
  anim->playAnimation();
  ticks(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"done:anim"}));
  EXPECT_EQ(playing(), (std::vector<bool>{false, true, true}));
  int frame = deep->currentFrame();
  // deep has only two frames, so a single tick is enough to show whether it still runs.
  ticks(1);
  EXPECT_NE(deep->currentFrame(), frame) << "the nested clips keep running";
}

TEST_F(AnimationTest, InfoAnnouncementsCallBackWithTheText) {
  build({}, {{2, FrameAction::announceInfo("fill")}});
  anim->playAnimation();
  ticks(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"info:anim:fill"}));
  EXPECT_EQ(anim->hooks, (std::vector<std::string>{"info:fill"}));
  // The callback comes in the middle of the run, so the animation must go on playing after it.
  EXPECT_TRUE(anim->isPlayingAnimation()) << "info does not stop";
  // An info event without params counts as info with no text.
  anim->dispatchEvent(std::make_shared<AnimationEvent>(AnimationEvent::ANIMATION_INFO));
  EXPECT_EQ(anim->hooks.back(), "info:null");
}

TEST_F(AnimationTest, TimedPlayStartsAtCreationAndEndsWithAReset) {
  build();
  // The loop below counts with tick, so the callback can note the tick it runs in. While ended_at
  // is -1 the end has not come, and the limit of 40 stops the loop if it never does.
  int ended_at = -1, tick = 0;
  anim->addCB(Animation::CB_TYPE_PLAY_TIME, runtime::fn([&](std::shared_ptr<Animation> a) {
                if (a == anim) ended_at = tick;
              }));
  // Called before creation, this only notes the request. At 30 fps half a second is 15 ticks,
  // which are counted from the creating tick on.
  anim->playTime(0.5);
  EXPECT_FALSE(anim->isPlayingAnimation()) << "not yet created";
  for (tick = 1; tick <= 40 && ended_at < 0; ++tick) {
    stage->tick();
    if (tick == 1) {
      EXPECT_TRUE(anim->isPlayingAnimation());
    }
  }
  EXPECT_EQ(ended_at, 16) << "created at the first tick, then 5 units of 3 ticks";
  EXPECT_FALSE(anim->isPlayingAnimation());
  EXPECT_EQ(anim->currentFrame(), 1);
}

TEST_F(AnimationTest, AfterCreationTheAnimationAndItsEntityChildrenDoNoPerFrameWork) {
  build();
  auto child = runtime::make<Anim>();
  anim->addChild(child);
  // One tick is enough for creation, and by its end aware is false for the parent and for the
  // child added by hand.
  ticks(1);
  EXPECT_TRUE(anim->created());
  EXPECT_FALSE(anim->aware());
  EXPECT_FALSE(child->aware());
}

TEST_F(AnimationTest, DestructionStopsTheTreeAndEndsTheAnnouncementListeners) {
  build({{3, FrameAction::announceDone()}});
  // This tick creates the tree while it is still stopped. No tick follows the play, so the done on
  // frame 3 cannot be reached before the removal.
  ticks(1);
  anim->playAnimation();
  stage->removeChild(anim);
  EXPECT_EQ(playing(), (std::vector<bool>{false, false, false}));
  // Announced by hand from inner, which the fixture keeps alive. With the listeners still in place
  // this would log "done:anim".
  AnimationEvent::announceDone(*inner);
  EXPECT_TRUE(calls.empty());
}

TEST(AnimationEvents, CopiesKeepTypeParamsAndFlags) {
  auto params = std::make_shared<game_engine::events::AnimationEventParam>("TYPE_INFO", Value("x"));
  // Events bubble by default, as the last check shows, so a copy that lost its flags would be
  // noticed. The parameters are compared by pointer: the copy shares the same object.
  AnimationEvent e(AnimationEvent::ANIMATION_INFO, params, false, true);
  auto copy = std::dynamic_pointer_cast<AnimationEvent>(e.clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->type(), "EVENT_ANIMATION_INFO");
  EXPECT_EQ(copy->params, params);
  EXPECT_FALSE(copy->bubbles());
  EXPECT_TRUE(copy->cancelable());
  EXPECT_TRUE(AnimationEvent(AnimationEvent::ANIMATION_DONE).bubbles());
}

TEST(ZoneQuery, EveryZonedAncestorAnswersTheNearestFirst) {
  auto game = runtime::make<Zone>(Value("game"));
  auto plain = runtime::make<Clip>();
  auto unit = runtime::make<Zone>(Value("unit"));
  auto button = runtime::make<Clip>();
  // The chain is game > plain > unit > button. The event rises from button, so unit answers before
  // game, and plain has no zone and adds nothing. A caller who wants the nearest zone takes the
  // first answer.
  game->addChild(plain);
  plain->addChild(unit);
  unit->addChild(button);
  std::vector<std::string> answers;
  auto query = std::make_shared<ChildEventParam>(ChildEventParam::TYPE_QUERY, runtime::fn([&](std::shared_ptr<ChildEventParam> a) {
                                                    answers.push_back(a->type + ":" + a->zone.toString());
                                                  }));
  button->dispatchEvent(std::make_shared<ChildEvent>(ChildEvent::CHILD, query));
  EXPECT_EQ(answers, (std::vector<std::string>{"TYPE_ANSWER:unit", "TYPE_ANSWER:game"}));

  answers.clear();
  // It carries the same callback as the query, so only its type keeps the zones silent.
  auto other = std::make_shared<ChildEventParam>(ChildEventParam::TYPE_ANSWER, query->call_back);
  button->dispatchEvent(std::make_shared<ChildEvent>(ChildEvent::CHILD, other));
  EXPECT_TRUE(answers.empty()) << "only queries are answered";

  auto unnamed = runtime::make<Zone>();
  auto lone = runtime::make<Clip>();
  unnamed->addChild(lone);
  // The query object can be sent again because answering leaves its own type unchanged.
  lone->dispatchEvent(std::make_shared<ChildEvent>(ChildEvent::CHILD, query));
  EXPECT_EQ(answers, (std::vector<std::string>{"TYPE_ANSWER:null"}));
}
