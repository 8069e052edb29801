/*
 * Drives entities through construction, creation, delayed calls, frame changes and destruction,
 * and checks in which order things happen. A probe entity writes its hooks and callbacks into a
 * journal, and the fixture adds a line before it ticks the stage, so a single list shows what ran
 * in which tick. An entity put on the stage before its first tick is created during that tick; one
 * that has already waited through a tick off the stage is created inside addChild(). Construction
 * itself leaves lines too, so tests clear the journal where those would get in the way.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game_engine/Journal.h"
#include "game_engine/callback/CallBackManager.h"
#include "game_engine/entity/Container.h"
#include "game_engine/entity/Entity.h"
#include "game_engine/timing/FrameTimer.h"
#include "game_engine/util/Memory.h"
#include "runtime/display/Stage.h"

using namespace game_engine::entity;
using game_engine::util::Memory;
using game_engine_tests::Journal;
using runtime::Event;
using runtime::Value;

namespace entity_lifecycle {

// An entity that notes every hook; `body` plays the part of a subclass constructor body.
class Probe : public Entity {
  RT_OBJECT(Probe, Entity)

  using Body = std::function<void(Probe&)>;
  // Leaves `journal_` null, so a probe made this way runs its hooks silently; note() checks the
  // pointer for this case.
  Probe() = default;
  // Only stores `body`: it cannot run yet, because the callback lists it fills through addCB() are
  // not made until Entity::construct(). The journal is borrowed, not owned. Without a timeline the
  // clip keeps its default one.
  Probe(Journal* journal, std::string tag, Body body = {}, std::shared_ptr<const runtime::Timeline> timeline = nullptr)
      : journal_(journal), tag_(std::move(tag)), body_(std::move(body)) {
    if (timeline) setTimeline(std::move(timeline));
  }

  // Entity's own steps come first, so by the time the body runs, setDefaults() and initChildren()
  // have been called and both `container` and `cm` exist.
  void construct() override {
    Entity::construct();
    if (body_) body_(*this);
  }

  // A function that notes its label when called.
  runtime::FunctionPtr noter(const std::string& label) {
    // Captures the raw `this`, so the function does not keep the probe alive and must not be
    // called once it is gone. Every call of noter() builds a new function; a test that registers
    // the same one twice, or withdraws it, has to hold on to the returned pointer.
    return runtime::fn([this, label] { note(label); });
  }
  // With several probes in one journal the tag tells them apart: tag "a" and "create" give
  // "a:create", while an empty tag leaves the bare text.
  void note(const std::string& s) {
    if (journal_) journal_->note(tag_.empty() ? s : tag_ + ":" + s);
  }

  using Entity::cm;
  using Entity::mem_id;
  using Entity::timer;
  using Entity::_frame_counter;

  // Extra actions a test may hang on a hook. They run after the hook has written its line, so
  // whatever they set off is listed below it.
  std::function<void(Probe&)> on_create;
  std::function<void(Probe&)> on_destroy;
  std::function<void(Probe&)> on_siblings;

 protected:
  // Runs before the container is made, so overrides of this hook cannot reach it; the line records
  // that.
  void setDefaults() override { note(std::string("setDefaults container=") + (container ? "yes" : "no")); }
  // By now the container is there but the callback manager is not, which is why both are written
  // down.
  void initChildren() override {
    note(std::string("initChildren container=") + (container ? "yes" : "no") + " cm=" + (cm ? "yes" : "no"));
  }
  void create() override {
    note("create");
    if (on_create) on_create(*this);
  }
  void childrenCreated() override { note("childrenCreated"); }
  void siblingsCreated() override {
    note("siblingsCreated");
    if (on_siblings) on_siblings(*this);
  }
  void destroy() override {
    note("destroy");
    if (on_destroy) on_destroy(*this);
  }

 private:
  Journal* journal_ = nullptr;
  std::string tag_;
  Body body_;
};

RT_REGISTER(Probe, "tests.entity")

}  // namespace entity_lifecycle

using entity_lifecycle::Probe;

class EntityLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { stage = runtime::Stage::create(); }

  // Adding the probe creates nothing yet: it has not been through a tick, so its create() waits
  // for the next one. Callers can still register callbacks in between.
  std::shared_ptr<Probe> onStage(Probe::Body body = {}, const std::string& tag = "") {
    auto p = runtime::make<Probe>(&journal, tag, std::move(body));
    stage->addChild(p);
    return p;
  }
  // Ticks the stage, noting each tick in the journal.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) {
      // Written before the tick, so everything that happens during tick 3 stands between "tick3"
      // and "tick4".
      journal.note("tick" + std::to_string(++tick_no));
      stage->tick();
    }
  }

  runtime::StagePtr stage;
  Journal journal;
  // Keeps counting across calls of ticks(): after ticks(1), a call of ticks(2) writes "tick2" and
  // "tick3". Calling stage->tick() directly leaves it unchanged.
  int tick_no = 0;
};

// No tick has passed and the probe is on no stage, so what is checked here comes from making it
// alone. Being aware means it is ready to be created, not that it has been.
TEST_F(EntityLifecycle, ConstructionRunsTheHooksBeforeTheCallbackListsExist) {
  auto p = runtime::make<Probe>(&journal, "", [](Probe& self) { self.note("body"); });
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"setDefaults container=no", "initChildren container=yes cm=no", "body"}));
  EXPECT_TRUE(p->aware());
  EXPECT_FALSE(p->created());
  EXPECT_FALSE(p->timer) << "the timer is made at creation";
  // Both callback types must be declared before the body runs, since subclasses register for them
  // there.
  EXPECT_TRUE(p->cm->isDeclared(Entity::CB_TYPE_AFTER_CREATE));
  EXPECT_TRUE(p->cm->isDeclared(Entity::CB_TYPE_DELAY_FRAMES));
  EXPECT_EQ(p->mem_id.size(), 20u);
  EXPECT_TRUE(Memory::hasRecord(p->mem_id));
  EXPECT_EQ(p->container->owner(), p.get());
}

// Where a request made in the constructor body lands relative to the creation steps.
struct DelayCase {
  const char* name;
  // A Value rather than an int, so that cases can also pass text, null, fractions and numbers out
  // of range.
  Value delay;
  // Handed over negated to aware_after_children_created(); true makes the entity switch itself off
  // at the end of its creation.
  bool unaware_after_creation;
  std::vector<std::string> expected;
};

class EntityDelayOrder : public EntityLifecycle, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(EntityDelayOrder, LandsWhereExpected) {
  const DelayCase& c = GetParam();
  // The body runs inside make(), so capturing the local `c` by reference is fine. The delayed call
  // is registered before the after-create one, yet with a delay of 1 it runs later: the kind of
  // callback decides, not the order of the requests.
  auto p = runtime::make<Probe>(&journal, "", [&](Probe& self) {
    self.aware_after_children_created(!c.unaware_after_creation);
    self.addCB(Entity::CB_TYPE_DELAY_FRAMES, self.noter("delayed"), c.delay);
    self.addCB(Entity::CB_TYPE_AFTER_CREATE, self.noter("afterCreate"));
  });
  stage->addChild(p);
  // Drops the lines written during construction, so the comparison starts at "constructed". A
  // delay of zero runs during construction and has a test of its own.
  journal.clear();
  journal.note("constructed");
  ticks(3);
  // The construction notes went before "constructed" unless the call ran at once.
  EXPECT_EQ(journal.lines, c.expected);
}

// The lines of one creation in order; after-create callbacks come between create() and
// childrenCreated().
const std::vector<std::string> kCreation{"create", "afterCreate", "childrenCreated"};

// Joins the parts into one flat list: {"constructed", "tick1"}, kCreation and {"tick2"} give six
// lines, with the creation steps in the middle.
std::vector<std::string> seq(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Delays count from the request, which is made before the first tick, so 1 lands in tick 1 and 3
// in tick 3. Values that are no whole number from zero up are ignored without an error, and the
// text "1" is not converted. 4294967296 is 2 to the power of 32, one more than a 32-bit unsigned
// counter can hold. The last argument names the cases; googletest wants such names unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityDelayOrder,
    ::testing::Values(
        DelayCase{"delay2_second_tick", Value(2), false,
                  seq({{"constructed", "tick1"}, kCreation, {"tick2", "delayed", "tick3"}})},
        DelayCase{"delay1_first_tick_after_creation", Value(1), false,
                  seq({{"constructed", "tick1"}, kCreation, {"delayed", "tick2", "tick3"}})},
        // Creation switches awareness off (and drops the delay list) from inside the walk of
        // that very list: the call due at the same tick still runs.
        DelayCase{"delay1_entity_unaware_after_creation", Value(1), true,
                  seq({{"constructed", "tick1"}, kCreation, {"delayed", "tick2", "tick3"}})},
        DelayCase{"delay3_not_before_third_tick", Value(3), false,
                  seq({{"constructed", "tick1"}, kCreation, {"tick2", "tick3", "delayed"}})},
        DelayCase{"negative_ignored", Value(-1), false, seq({{"constructed", "tick1"}, kCreation, {"tick2", "tick3"}})},
        DelayCase{"fraction_ignored", Value(1.5), false, seq({{"constructed", "tick1"}, kCreation, {"tick2", "tick3"}})},
        DelayCase{"text_ignored", Value("1"), false, seq({{"constructed", "tick1"}, kCreation, {"tick2", "tick3"}})},
        DelayCase{"null_ignored", Value::null(), false, seq({{"constructed", "tick1"}, kCreation, {"tick2", "tick3"}})},
        DelayCase{"too_large_ignored", Value(4294967296.0), false,
                  seq({{"constructed", "tick1"}, kCreation, {"tick2", "tick3"}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntityLifecycle, DelayZeroRunsAtOnceWithoutArguments) {
  // No argument count can be -1, so finding 0 afterwards proves both that the call ran without a
  // tick and that its list was empty.
  int args = -1;
  auto p = runtime::make<Probe>(&journal, "", [&](Probe& self) {
    self.addCB(Entity::CB_TYPE_DELAY_FRAMES, runtime::fn([&](runtime::ValueList a) {
                 args = static_cast<int>(a.size());
                 return Value();
               }),
               Value(0));
    self.note("after request");
  });
  EXPECT_EQ(args, 0);
  EXPECT_EQ(journal.lines.back(), "after request");
}

// The second request is made while the delayed calls of tick 1 are being run. It must not join
// that same round: counted from tick 1, a delay of 1 means tick 2. The inner function reads `p` by
// reference, because `p` is still null while the body runs and is set before the first tick.
TEST_F(EntityLifecycle, DelayOneFromInsideADelayedCallRunsAtTheFollowingTick) {
  std::shared_ptr<Probe> p;
  p = onStage([&](Probe& self) {
    self.addCB(Entity::CB_TYPE_DELAY_FRAMES, runtime::fn([&] {
                 journal.note("first");
                 p->addCB(Entity::CB_TYPE_DELAY_FRAMES, p->noter("second"), Value(1));
               }),
               Value(1));
  });
  journal.clear();
  ticks(3);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick1", "create", "childrenCreated", "first", "tick2", "second", "tick3"}));
}

// Both requests are made before tick 1 and fall due in tick 2, where the single "f" shows that
// they were merged. Its absence from ticks 3 and 4 shows that a delayed call is used up once it
// has run.
TEST_F(EntityLifecycle, SameFunctionForTheSameTickRunsOnceAndDelayedCallsDoNotRepeat) {
  auto p = onStage();
  auto f = p->noter("f");
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, f, Value(2));
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, f, Value(2));
  journal.clear();
  ticks(4);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick1", "create", "childrenCreated", "tick2", "f", "tick3", "tick4"}));
}

// The tick hook only looks at the delayed-call list when the earliest request can be due: requests
// made out of order, far ahead, and one withdrawn, must each still run at exactly their tick.
TEST_F(EntityLifecycle, DelayedCallsRequestedOutOfOrderEachRunAtTheirOwnTick) {
  auto p = onStage();
  // Creation is over after this tick, and the requests below count from tick 1: a delay of 3 is
  // due in tick 4, 7 in tick 8 and 40 in tick 41.
  ticks(1);
  auto withdrawn = p->noter("withdrawn");
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, p->noter("in 40"), Value(40));
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, p->noter("in 3"), Value(3));
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, withdrawn, Value(2));
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, p->noter("in 7"), Value(7));
  // At this point the withdrawn call is the earliest one, due in tick 3. Taking it out must not
  // disturb the ones behind it.
  p->removeCB(Entity::CB_TYPE_DELAY_FRAMES, withdrawn);
  journal.clear();
  ticks(45);
  std::vector<std::string> at;
  int tick = 0;
  for (const std::string& line : journal.lines) {
    // Lines starting with "tick" set the current number; any other line is stored with it, as in
    // "in 3 @4".
    if (line.rfind("tick", 0) == 0) tick = std::stoi(line.substr(4));
    else at.push_back(line + " @" + std::to_string(tick));
  }
  EXPECT_EQ(at, (std::vector<std::string>{"in 3 @4", "in 7 @8", "in 40 @41"}));
}

TEST_F(EntityLifecycle, AfterCreateCallbacksRunAtCreationOrAtOnceWhenAlreadyCreated) {
  auto p = onStage([](Probe& self) { self.addCB(Entity::CB_TYPE_AFTER_CREATE, self.noter("queued")); });
  journal.clear();
  ticks(1);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick1", "create", "queued", "childrenCreated"}));
  journal.clear();
  // The creation this callback waits for is already past, so it runs inside addCB() and no tick is
  // needed.
  p->addCB(Entity::CB_TYPE_AFTER_CREATE, p->noter("late"));
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"late"}));
}

TEST_F(EntityLifecycle, OffStageEntityIsCreatedWhenAddedNotAtATick) {
  auto p = runtime::make<Probe>(&journal, "");
  journal.clear();
  ticks(2);
  // Not on the stage: the frame-change check announces the children at the second tick.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick1", "tick2", "childrenCreated"}));
  EXPECT_FALSE(p->created());
  journal.clear();
  // The creation check in tick 1 found the entity off the stage and left it waiting for the stage.
  // Joining it therefore creates the entity at once, and childrenCreated() is called a second
  // time.
  stage->addChild(p);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"create", "childrenCreated"}));
  EXPECT_TRUE(p->created());
  journal.clear();
  ticks(2);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick3", "tick4"}));
}

TEST_F(EntityLifecycle, SwitchingAwarenessOffCancelsTheWaitForTheStage) {
  auto p = runtime::make<Probe>(&journal, "");
  ticks(1);
  // Tick 1 has put the entity into its wait for the stage; this call ends the wait, so neither
  // addChild() nor the ticks after it create anything.
  p->aware(false);
  journal.clear();
  stage->addChild(p);
  ticks(2);
  EXPECT_FALSE(p->created());
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick2", "tick3"}));
  // Switching it on again schedules a creation check for the next tick.
  p->toCreate(true);
  ticks(1);
  EXPECT_TRUE(p->created());
}

TEST_F(EntityLifecycle, DefaultDestructionHappensOnceAndIsNotFollowedByCreation) {
  auto p = onStage();
  ticks(1);
  bool heard = false;
  auto other = runtime::make<runtime::Clip>();
  // Gives the entity a listener and a stored value, so the test can see that destruction releases
  // both.
  p->listenWhileVisible(other, "ping", runtime::fn([&] { heard = true; }));
  Memory::storeValue(p->mem_id, "k", Value(1));
  journal.clear();
  stage->removeChild(p);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"destroy"}));
  EXPECT_FALSE(p->created());
  EXPECT_FALSE(p->aware());
  EXPECT_TRUE(p->listeningTo().isEmpty());
  EXPECT_FALSE(Memory::hasRecord(p->mem_id));
  other->dispatchEvent(std::make_shared<Event>("ping"));
  EXPECT_FALSE(heard) << "scoped listeners are detached";
  // Destruction has switched awareness off, so going back on the stage creates nothing, and the
  // second removal has nothing to destroy: "destroy" stays the first and single such line.
  stage->addChild(p);
  ticks(3);
  stage->removeChild(p);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"destroy", "tick2", "tick3", "tick4"}));
}

// With this setting destruction leaves the entity aware, so it goes through the same cycle again:
// a check in the next tick, a wait while off the stage, then creation as soon as it is added.
TEST_F(EntityLifecycle, AwareAfterDestroyIsCreatedAgainOnTheStage) {
  auto p = onStage([](Probe& self) { self.aware_after_destroy(true); });
  ticks(1);
  stage->removeChild(p);
  EXPECT_TRUE(p->aware());
  journal.clear();
  ticks(1);  // the check finds it off the stage: it waits
  EXPECT_FALSE(p->created());
  stage->addChild(p);
  EXPECT_TRUE(p->created());
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick2", "create", "childrenCreated"}));
}

TEST_F(EntityLifecycle, RemoveStopsSwitchesAwarenessOffAndDetaches) {
  auto p = onStage();
  ticks(1);
  p->play();
  p->aware_after_destroy(true);  // awareness is already off when destruction runs
  // The first argument stops playback, the second keeps awareness. With false the entity is off
  // before it is destroyed, and aware_after_destroy does not bring it back.
  p->remove(true, false);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->aware());
  EXPECT_EQ(p->parent(), nullptr);
  EXPECT_FALSE(p->created());
  journal.clear();
  stage->addChild(p);
  ticks(2);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick2", "tick3"}));

  auto q = onStage();
  ticks(1);
  q->play();
  // The opposite choice: playback goes on and remove() leaves awareness alone, but `q` never asked
  // to stay aware after destruction.
  q->remove(false, true);
  EXPECT_TRUE(q->isPlaying());
  EXPECT_FALSE(q->aware()) << "the default destruction still switches awareness off";
}

// Each probe is created in its own turn, and siblingsCreated() follows when the parent has
// finished its childrenCreated(). The plain clip between the two probes has no such hook and must
// be passed over. When `a` removes itself, its "destroy" appears at once, and `b` still gets its
// call.
TEST_F(EntityLifecycle, ChildrenAreToldTheirSiblingsExistInChildOrder) {
  // Children are made before their parent, as a timeline makes them, so they hear ticks first.
  auto a = runtime::make<Probe>(&journal, "a");
  auto b = runtime::make<Probe>(&journal, "b");
  auto parent = runtime::make<Probe>(&journal, "parent");
  parent->addChild(a);
  parent->addChild(runtime::make<runtime::Clip>());
  parent->addChild(b);
  // A child that leaves during the announcement makes no other child miss it.
  a->on_siblings = [](Probe& self) { self.parent()->removeChild(&self); };
  stage->addChild(parent);
  journal.clear();
  ticks(1);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick1", "a:create", "a:childrenCreated", "b:create",
                                                     "b:childrenCreated", "parent:create", "parent:childrenCreated",
                                                     "a:siblingsCreated", "a:destroy", "b:siblingsCreated"}));
}

TEST_F(EntityLifecycle, FrameChangeAnnouncesChildrenOneTickLater) {
  auto timeline = runtime::TimelineBuilder(3).build();
  auto p = runtime::make<Probe>(&journal, "", nullptr, timeline);
  // Holds the playhead still, so gotoAndStop() below is the one frame change. Tick 2 notices it
  // and tick 3 announces the children.
  p->stop();
  stage->addChild(p);
  ticks(1);
  journal.clear();
  p->gotoAndStop(2);
  ticks(3);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick2", "tick3", "childrenCreated", "tick4"}));
}

TEST_F(EntityLifecycle, RecursiveAwarenessSwitchesDirectEntityChildrenOnly) {
  auto parent = runtime::make<Probe>(&journal, "parent");
  auto child = runtime::make<Probe>(&journal, "child");
  auto grandchild = runtime::make<Probe>(&journal, "grandchild");
  auto plain = runtime::make<runtime::Clip>();
  // A child that is no entity comes first, so the switch has to get past it to reach `child`.
  parent->addChild(plain);
  parent->addChild(child);
  child->addChild(grandchild);
  child->recursive_awareness(false);
  parent->recursive_awareness(true);
  parent->aware(false);
  EXPECT_FALSE(parent->aware());
  EXPECT_FALSE(child->aware());
  EXPECT_TRUE(grandchild->aware()) << "children switch without looking at their own setting";
  // With recursion off, the parent's switch stays with the parent, and `child` keeps the false it
  // got before.
  parent->recursive_awareness(false);
  parent->aware(true);
  EXPECT_FALSE(child->aware());
}

TEST_F(EntityLifecycle, CounterWrapDiscardsPendingDelayedCalls) {
  auto p = onStage();
  ticks(1);
  // The next tick brings the counter to 4294967295, its highest value, where the delay of 1 is
  // due. The tick after that wraps it to 0 and empties the list, so the delay of 3, which would
  // have fallen in tick 4, never runs. A request made after the wrap counts from 0 and works as
  // usual.
  p->_frame_counter = 4294967294u;  // two ticks before the wrap
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, p->noter("before wrap"), Value(1));
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, p->noter("across wrap"), Value(3));
  journal.clear();
  ticks(2);
  EXPECT_EQ(p->_frame_counter, 0u);
  EXPECT_EQ(p->cm->list(Entity::CB_TYPE_DELAY_FRAMES)->registrations().size(), 0u) << "dropped and declared afresh";
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, p->noter("after wrap"), Value(1));
  ticks(4);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick2", "before wrap", "tick3", "tick4", "after wrap", "tick5",
                                                     "tick6", "tick7"}));
}

TEST_F(EntityLifecycle, DelayRequestsWhileUnawareAreIgnored) {
  auto p = onStage();
  ticks(1);
  p->aware(false);
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, p->noter("ignored"), Value(1));
  // Awareness returns before the tick in which the call would have been due, so its absence shows
  // that the request was refused, not merely postponed.
  p->aware(true);
  journal.clear();
  ticks(2);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick2", "tick3"}));
}

TEST_F(EntityLifecycle, ReversePlayWrapsFromFirstToLastFrameAndEndsWithPlayOrStop) {
  auto timeline = runtime::TimelineBuilder(4).build();
  auto p = runtime::make<Probe>(&journal, "", nullptr, timeline);
  stage->addChild(p);
  p->gotoAndStop(2);
  // From frame 2 the playhead goes back to 1, then wraps to 4, the last frame, and carries on down
  // to 3 and 2.
  p->playReverse();
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    stage->tick();
    frames.push_back(p->currentFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 4, 3, 2}));
  EXPECT_TRUE(p->isPlayingReverse());
  p->stop();
  EXPECT_FALSE(p->isPlayingReverse());
  stage->tick();
  EXPECT_EQ(p->currentFrame(), 2);
}

// A delayed call runs before its tick's frame-change check; switching awareness in the call
// decides whether the check still runs in that tick.
struct AwarenessInADelayedCall {
  // Used as the test name, so it follows googletest's rules for names.
  const char* name;
  std::function<void(Probe&)> call;
  std::vector<std::string> lines;
};

class EntityFrameCheckAfterDelayedCall : public EntityLifecycle,
                                         public ::testing::WithParamInterface<AwarenessInADelayedCall> {};

// The probe is created and settled after two ticks, so the frame change and the delayed call both
// meet in tick 3.
TEST_P(EntityFrameCheckAfterDelayedCall, FollowsTheAwarenessLeftByTheCall) {
  auto timeline = runtime::TimelineBuilder(3).build();
  auto p = runtime::make<Probe>(&journal, "", nullptr, timeline);
  p->stop();
  stage->addChild(p);
  ticks(2);
  journal.clear();
  p->gotoAndStop(2);
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, runtime::fn([p] {
             p->note("delayed");
             GetParam().call(*p);
           }),
           Value(1));
  ticks(4);
  EXPECT_EQ(journal.lines, GetParam().lines);
}

// When the check runs in tick 3, childrenCreated() follows in tick 4. Switching off drops it for
// good; off and on again starts the checks afresh in tick 4, which moves the announcement to tick
// 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityFrameCheckAfterDelayedCall,
    ::testing::Values(
        AwarenessInADelayedCall{"KeptChecksInTheSameTick", [](Probe&) {},
                                {"tick3", "delayed", "tick4", "childrenCreated", "tick5", "tick6"}},
        AwarenessInADelayedCall{"SwitchedOffNeverChecks", [](Probe& p) { p.aware(false); },
                                {"tick3", "delayed", "tick4", "tick5", "tick6"}},
        AwarenessInADelayedCall{"SwitchedOffAndOnChecksFromTheNextTick",
                                [](Probe& p) {
                                  p.aware(false);
                                  p.aware(true);
                                },
                                {"tick3", "delayed", "tick4", "tick5", "childrenCreated", "tick6"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntityLifecycle, AnEntityReleasedByItsOwnDelayedCallLeavesTheTickUnharmed) {
  auto p = onStage();
  p->aware_after_destroy(true);  // stays aware while it goes
  ticks(1);
  auto other = onStage({}, "other");
  ticks(1);
  std::weak_ptr<Probe> watch = p;
  // The raw pointer matters: a shared one would let the entity's own callback keep it alive. After
  // p.reset() nothing in the test owns it, so remove() lets it go while its tick is still being
  // handled.
  p->addCB(Entity::CB_TYPE_DELAY_FRAMES, runtime::fn([raw = p.get()] { raw->remove(true, true); }), Value(1));
  p.reset();
  // This probe was made later and hears the tick after the first one; "other:heard" shows that the
  // round goes on after the release.
  other->addCB(Entity::CB_TYPE_DELAY_FRAMES, other->noter("heard"), Value(1));
  journal.clear();
  ticks(2);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick3", "destroy", "other:heard", "tick4"}));
}
