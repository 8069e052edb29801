// The stage keeps the clips that advance and the nodes keep their stage: what the tick and
// stage() answer must stay what a walk of the whole tree would give, whatever the tree does
// during a tick.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"

using namespace runtime;

namespace {

// Scripts made by clip() write to log through the fixture. tickAndTake empties it, ticks once and
// returns it, so names noted before that tick do not count.
class StageTickTest : public ::testing::Test {
 protected:
  // A clip of three frames that notes its name at every frame it enters.
  ClipPtr clip(const std::string& name) {
    auto c = make<Clip>(TimelineBuilder(3).build());
    c->setName(name);
    // With a script on each of the three frames, a tick that moves the clip leaves one name,
    // whichever frame it lands on. name is copied into the lambda because the parameter may be
    // gone when the script runs.
    for (int f : {1, 2, 3}) c->addFrameScript(f, fn([this, name] { log.push_back(name); }));
    return c;
  }
  std::vector<std::string> tickAndTake(Stage& stage) {
    log.clear();
    stage.tick();
    return log;
  }
  StagePtr stage = Stage::create();
  std::vector<std::string> log;
};

using Names = std::vector<std::string>;

TEST_F(StageTickTest, ClipsAdvanceParentsFirstBackToFrontAsTheTreeIsNow) {
  auto a = clip("a"), a1 = clip("a1"), a2 = clip("a2"), b = clip("b"), b1 = clip("b1");
  a->addChild(a1);
  a->addChild(a2);
  b->addChild(b1);
  stage->addChild(b);
  // Added second but at index 0, so a lies behind b and advances first: the tree decides, not the
  // time of adding.
  stage->addChildAt(a, 0);
  EXPECT_EQ(tickAndTake(*stage), (Names{"a", "a1", "a2", "b", "b1"}));

  a->setChildIndex(a2, 0);
  EXPECT_EQ(tickAndTake(*stage), (Names{"a", "a2", "a1", "b", "b1"})) << "a child put to the back";
  stage->swapChildren(a, b);
  a1->stop();
  EXPECT_EQ(tickAndTake(*stage), (Names{"b", "b1", "a", "a2"})) << "swapped, a stopped child left out";
  // a2 leaves a for b1, so its turn now comes right after b1 and before its former parent.
  b1->addChild(a2);
  a1->play();
  EXPECT_EQ(tickAndTake(*stage), (Names{"b", "b1", "a2", "a", "a1"})) << "moved under another parent of the stage";
}

TEST_F(StageTickTest, OnlyClipsThatPlayAndHaveFramesAreKept) {
  // single has one frame and no other to go to, and plain has no timeline yet, so neither is kept
  // although neither was stopped.
  auto playing = clip("playing"), stopped = clip("stopped"), single = make<Clip>(TimelineBuilder(1).build());
  auto plain = make<Clip>();
  stopped->stop();
  for (const auto& c : {playing, stopped, single, plain}) stage->addChild(c);
  EXPECT_EQ(stage->advancingClips(), (std::vector<Clip*>{playing.get()}));
  // From here on the clips are already on the stage, so the kept list must follow changes of play
  // state and timeline too, not just adding and removing.
  stopped->gotoAndPlay(1);
  playing->gotoAndStop(2);
  EXPECT_EQ(stage->advancingClips(), (std::vector<Clip*>{stopped.get()}));
  plain->setTimeline(TimelineBuilder(2).build());
  EXPECT_EQ(stage->advancingClips().size(), 2u) << "a timeline given in code";
  stage->removeChild(stopped);
  EXPECT_EQ(stage->advancingClips(), (std::vector<Clip*>{plain.get()}));
}

// What the frame script of `first` does to the others during a tick, and what then advances in
// it. The stage holds `back` (stopped), `first`, then `parent`, which holds `later`.
TEST_F(StageTickTest, ChangesMadeDuringTheTickAreSeenAsAWalkOfTheTreeWouldSeeThem) {
  // later is an owning pointer because removeChild and addChildAt are given it; it also keeps the
  // clip alive while it is out of the tree.
  struct Scene {
    Stage& stage;
    Clip& back;
    Clip& parent;
    ClipPtr later;
  };
  struct Case {
    const char* what;
    bool later_stopped;
    std::function<void(Scene&)> in_script;
    Names expected;
  };
  // The script runs in the turn of first. By then the turn of back has passed, while those of
  // parent and later are still to come, and each case changes the tree on one side of that point
  // or the other.
  const std::vector<Case> cases = {
      {"a clip started ahead of its turn advances in this tick", true, [](Scene& s) { s.later->play(); },
       {"first", "parent", "later"}},
      {"a clip started after its turn waits for the next tick", false, [](Scene& s) { s.back.play(); },
       {"first", "parent", "later"}},
      {"a clip removed ahead of its turn does not advance", false, [](Scene& s) { s.parent.removeChild(s.later); },
       {"first", "parent"}},
      {"a clip added during the tick does not advance in it", false, [this](Scene& s) { s.stage.addChild(clip("added")); },
       {"first", "parent", "later"}},
      {"a clip moved to the back ahead of its turn advances once", false,
       [](Scene& s) { s.stage.addChildAt(s.later, 0); }, {"first", "parent", "later"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new stage for each case, so no clip of the case before is left to advance.
    stage = Stage::create();
    auto back = clip("back"), first = make<Clip>(TimelineBuilder(3).build()), parent = clip("parent"),
         later = clip("later");
    for (const auto& top : {back, first, parent}) stage->addChild(top);
    parent->addChild(later);
    back->stop();
    if (c.later_stopped) later->stop();
    Scene scene{*stage, *back, *parent, later};
    // first starts on frame 1, so the tick brings it to frame 2 and runs this in the middle of the
    // walk. The references it captures last until the end of this round of the loop.
    first->addFrameScript(2, fn([&] {
      log.push_back("first");
      c.in_script(scene);
    }));
    EXPECT_EQ(tickAndTake(*stage), c.expected);
  }
  // Started after its turn, it advances from the next tick on.
  {
    auto back = clip("back"), first = make<Clip>(TimelineBuilder(3).build());
    stage = Stage::create();
    stage->addChild(back);
    stage->addChild(first);
    back->stop();
    first->addFrameScript(2, fn([&] { back->play(); }));
    // The script of first notes no name here, so an empty list shows that back, started after its
    // turn, did not move.
    EXPECT_EQ(tickAndTake(*stage), Names{});
    EXPECT_EQ(tickAndTake(*stage), (Names{"back"}));
  }
}

TEST_F(StageTickTest, NodesKnowTheirStageAsTheyJoinLeaveAndChangeStages) {
  auto other = Stage::create();
  auto group = make<DisplayContainer>();
  auto inner = make<DisplayContainer>();
  auto deep = clip("deep");
  inner->addChild(deep);
  group->addChild(inner);
  EXPECT_EQ(deep->stage(), nullptr);

  stage->addChild(group);
  EXPECT_EQ(deep->stage(), stage.get());
  EXPECT_EQ(inner->stage(), stage.get());
  EXPECT_EQ(tickAndTake(*stage), (Names{"deep"}));

  // No removeChild comes before this: adding inner to the other stage must take it from group, and
  // deep below it must change stage as well.
  other->addChild(inner);
  EXPECT_EQ(deep->stage(), other.get());
  EXPECT_EQ(group->stage(), stage.get());
  EXPECT_EQ(tickAndTake(*stage), Names{}) << "the clip left this stage";
  EXPECT_EQ(tickAndTake(*other), (Names{"deep"}));

  other->removeChild(inner);
  EXPECT_EQ(deep->stage(), nullptr);
  EXPECT_TRUE(other->advancingClips().empty());
  stage->removeChild(group);
  // group is off the stage at this point, so deep still has none. It gets one when group is added,
  // two levels above it.
  group->addChild(inner);
  EXPECT_EQ(deep->stage(), nullptr);
  stage->addChild(group);
  EXPECT_EQ(deep->stage(), stage.get()) << "back through an off-stage parent";
  EXPECT_EQ(tickAndTake(*stage), (Names{"deep"}));

  // The test still holds the nodes, so they outlive the stage and must not keep pointing at it,
  // neither as parent nor as stage.
  stage.reset();
  EXPECT_EQ(group->parent(), nullptr);
  EXPECT_EQ(deep->stage(), nullptr) << "a stage that is gone is no node's stage";
}

}  // namespace
