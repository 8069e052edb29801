/*
 * Checks the two ways in which events reach listeners. dispatchEvent follows a path through the
 * display tree, down from the ancestors to the target and back up if the event bubbles. A stage
 * tick instead walks listeners and hooks across nodes, on the stage or off it, by priority and
 * then in the order added. The listeners push tags to a log, and its order is what the tests
 * compare. Many tests add, remove or stop listeners from inside a listener, because the walk in
 * progress has its own rules for what still counts.
 */
#include <gtest/gtest.h>

#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"

using namespace runtime;

namespace {

// Three nested clips on a stage, the usual path for a bubbling event. The path test builds its
// tags from the names given here.
struct Tree {
  StagePtr stage = Stage::create();
  ClipPtr outer = make<Clip>();
  ClipPtr middle = make<Clip>();
  ClipPtr inner = make<Clip>();
  Tree() {
    stage->addChild(outer);
    outer->addChild(middle);
    middle->addChild(inner);
    outer->setName("outer");
    middle->setName("middle");
    inner->setName("inner");
  }
};

// log is captured by reference and must still exist at each dispatch; tag is copied. Each call
// gives a separate function, so two recorders with the same tag are two listeners.
FunctionPtr recorder(std::vector<std::string>& log, std::string tag) {
  return fn([&log, tag](Value) { log.push_back(tag); });
}

}  // namespace

TEST(EventDispatch, CaptureTargetAndBubbleOrderOverThreeLevels) {
  Tree t;
  std::vector<std::string> log;
  for (auto* node : {t.outer.get(), t.middle.get(), t.inner.get()}) {
    node->addEventListener("ping", recorder(log, node->name() + ":capture"), true);
    node->addEventListener("ping", recorder(log, node->name() + ":bubble"));
  }
  t.inner->dispatchEvent(std::make_shared<Event>("ping", true));
  // inner:capture is missing on purpose: capture listeners are heard on the ancestors, and at the
  // target only the plain one runs.
  EXPECT_EQ(log, (std::vector<std::string>{"outer:capture", "middle:capture", "inner:bubble", "middle:bubble",
                                           "outer:bubble"}));
}

TEST(EventDispatch, ListenerAddedOrRemovedDuringDispatchDoesNotChangeIt) {
  Tree t;
  std::vector<std::string> log;
  FunctionPtr late = recorder(log, "late");
  FunctionPtr second = recorder(log, "second");
  t.inner->addEventListener("ping", fn([&](Value) {
    log.push_back("first");
    t.inner->addEventListener("ping", late);
    t.inner->removeEventListener("ping", second);
    // The event has not reached outer yet, and still this one must stay silent: the listeners of
    // the whole path are settled when the dispatch starts.
    t.outer->addEventListener("ping", late);
  }));
  t.inner->addEventListener("ping", second);
  t.inner->dispatchEvent(std::make_shared<Event>("ping", true));
  // second was removed before its turn but is still heard, for the same reason.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  log.clear();
  t.inner->dispatchEvent(std::make_shared<Event>("ping", true));
  // The first late comes from inner, the other from outer as the event bubbles.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "late", "late"}));
}

TEST(EventDispatch, StopImmediatePropagationAndPriority) {
  Tree t;
  std::vector<std::string> log;
  t.middle->addEventListener("ping", recorder(log, "low"), false, 0);
  // Added after low but heard before it because of priority 5. Its stop then shuts out both low on
  // the same node and outer further up.
  t.middle->addEventListener("ping", fn([&](Value e) {
    log.push_back("high");
    e.as<Event>()->stopImmediatePropagation();
  }), false, 5);
  t.outer->addEventListener("ping", recorder(log, "outer"));
  t.inner->dispatchEvent(std::make_shared<Event>("ping", true));
  EXPECT_EQ(log, (std::vector<std::string>{"high"}));
}

TEST(EventDispatch, StopPropagationFinishesTheCurrentNode) {
  Tree t;
  std::vector<std::string> log;
  t.middle->addEventListener("ping", fn([&](Value e) {
    log.push_back("a");
    e.as<Event>()->stopPropagation();
  }));
  // On the same node as the listener that stops, so it is still heard; only the nodes further up
  // miss the event.
  t.middle->addEventListener("ping", recorder(log, "b"));
  t.outer->addEventListener("ping", recorder(log, "outer"));
  t.inner->dispatchEvent(std::make_shared<Event>("ping", true));
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(EventDispatch, SameListenerAddedTwiceIsHeardOnce) {
  Tree t;
  int calls = 0;
  auto f = fn([&](Value) { ++calls; });
  t.inner->addEventListener("ping", f);
  // The same function object again, so nothing is added. A second fn with the same lambda text
  // would count as another listener.
  t.inner->addEventListener("ping", f);
  t.inner->dispatchEvent(std::make_shared<Event>("ping"));
  EXPECT_EQ(calls, 1);
}

TEST(FrameTick, BroadcastReachesOffStageListenersInTheOrderAdded) {
  auto stage = Stage::create();
  std::vector<std::string> log;
  // Never added to the stage: a tick reaches a node's listeners wherever the node is.
  auto off_stage = make<Clip>();
  auto on_stage = make<Clip>();
  stage->addChild(on_stage);
  on_stage->addEventListener(Event::ENTER_FRAME, recorder(log, "on"));
  off_stage->addEventListener(Event::ENTER_FRAME, fn([&](Value) {
    log.push_back("off");
    on_stage->addEventListener(Event::ENTER_FRAME, recorder(log, "added-late"));
  }));
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"on", "off"}));
  log.clear();
  stage->tick();
  // The second tick adds one more recorder, but that one would first be heard in a third.
  EXPECT_EQ(log, (std::vector<std::string>{"on", "off", "added-late"}));
}

TEST(FrameTick, RemovedListenerAndDeadOwnerAreNotCalled) {
  auto stage = Stage::create();
  int calls = 0;
  auto f = fn([&](Value) { ++calls; });
  auto a = make<Clip>();
  a->addEventListener(Event::ENTER_FRAME, f);
  auto b = make<Clip>();
  b->addEventListener(Event::ENTER_FRAME, fn([&](Value) { ++calls; }));
  a->removeEventListener(Event::ENTER_FRAME, f);
  // The node goes without removing its listener, so the tick must leave out whatever was
  // registered for it.
  b.reset();
  stage->tick();
  EXPECT_EQ(calls, 0);
}

TEST(FrameTick, HigherPriorityIsHeardFirstAndEqualPrioritiesInTheOrderAdded) {
  auto stage = Stage::create();
  std::vector<std::string> log;
  auto a = make<Clip>();
  auto b = make<Clip>();
  a->addEventListener(Event::ENTER_FRAME, recorder(log, "a0"));
  b->addEventListener(Event::ENTER_FRAME, recorder(log, "b5"), false, 5);
  a->addEventListener(Event::ENTER_FRAME, recorder(log, "a5"), false, 5);
  b->addEventListener(Event::ENTER_FRAME, recorder(log, "b-1"), false, -1);
  b->addEventListener(Event::ENTER_FRAME, recorder(log, "b0"));
  stage->tick();
  // The order of adding counts across nodes, not within each one: b5 came before a5, and a0 before
  // b0.
  EXPECT_EQ(log, (std::vector<std::string>{"b5", "a5", "a0", "b0", "b-1"}));
}

TEST(FrameTick, AListenerAddedDuringTheBroadcastTakesItsPlaceFromTheNextOne) {
  auto stage = Stage::create();
  std::vector<std::string> log;
  auto a = make<Clip>();
  a->addEventListener(Event::ENTER_FRAME, recorder(log, "high"), false, 10);
  bool added = false;
  a->addEventListener(Event::ENTER_FRAME, fn([&](Value) {
    log.push_back("adder");
    // Keeps the second tick from adding the three again.
    if (added) return;
    added = true;
    a->addEventListener(Event::ENTER_FRAME, recorder(log, "higher"), false, 20);
    a->addEventListener(Event::ENTER_FRAME, recorder(log, "middle"), false, 5);
    a->addEventListener(Event::ENTER_FRAME, recorder(log, "last"));
  }));
  stage->tick();
  // Not even last is heard, although its place is behind the listener that is running.
  EXPECT_EQ(log, (std::vector<std::string>{"high", "adder"}));
  log.clear();
  stage->tick();
  // By priority 20, 10 and 5, then adder and last at the default 0 in the order added.
  EXPECT_EQ(log, (std::vector<std::string>{"higher", "high", "middle", "adder", "last"}));
}

TEST(FrameTick, ATickRunFromAListenerHearsWhatWasAddedLastButNotWhatWaitsForItsPlace) {
  auto stage = Stage::create();
  std::vector<std::string> log;
  auto a = make<Clip>();
  bool added = false;
  a->addEventListener(Event::ENTER_FRAME, fn([&](Value) {
    log.push_back("adder");
    if (added) return;
    added = true;
    a->addEventListener(Event::ENTER_FRAME, recorder(log, "higher"), false, 20);
    a->addEventListener(Event::ENTER_FRAME, recorder(log, "last"));
    // A broadcast within a broadcast. added is set before this call, otherwise the listener would
    // call itself without end.
    FrameTicker::broadcast();
  }));
  stage->tick();
  // The first adder is from the outer tick, the second adder and last from the inner one. The
  // outer tick does not hear last, which was added after it began, and higher waits because its
  // place is ahead of entries already there.
  EXPECT_EQ(log, (std::vector<std::string>{"adder", "adder", "last"}));
  log.clear();
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"higher", "adder", "last"}));
}

TEST(FrameTick, StopImmediatePropagationKeepsTheTickFromTheRestOfThatNodeOnly) {
  auto stage = Stage::create();
  std::vector<std::string> log;
  auto a = make<Clip>();
  auto b = make<Clip>();
  bool stop = true;
  a->addEventListener(Event::ENTER_FRAME, recorder(log, "a-before"));
  b->addEventListener(Event::ENTER_FRAME, recorder(log, "b"));
  // Priority 100 puts this ahead of a-before, which was added earlier, so all of a's other
  // listeners are still to come when it stops the event.
  a->addEventListener(Event::ENTER_FRAME, fn([&](Value e) {
                        log.push_back("a-stopper");
                        if (stop) e.as<Event>()->stopImmediatePropagation();
                      }),
                      false, 100);
  a->addEventListener(Event::ENTER_FRAME, recorder(log, "a-after"));
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"a-stopper", "b"})) << "a's other listeners miss the tick, b hears it";
  log.clear();
  stop = false;
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"a-stopper", "a-before", "b", "a-after"})) << "only that tick is stopped";
}

TEST(FrameTick, OrderSurvivesTheCompactionOfManyRemovedListeners) {
  auto stage = Stage::create();
  std::vector<std::string> log;
  auto a = make<Clip>();
  std::vector<FunctionPtr> dropped;
  for (int i = 0; i < 200; ++i) {
    // Kept in a vector because removal needs the same function object that was added.
    dropped.push_back(fn([](Value) {}));
    a->addEventListener(Event::ENTER_FRAME, dropped.back());
  }
  a->addEventListener(Event::ENTER_FRAME, recorder(log, "low"), false, -3);
  a->addEventListener(Event::ENTER_FRAME, recorder(log, "plain"));
  a->addEventListener(Event::ENTER_FRAME, recorder(log, "high"), false, 3);
  for (const auto& f : dropped) a->removeEventListener(Event::ENTER_FRAME, f);
  stage->tick();  // compacts afterwards
  log.clear();
  // Added once the list has been compacted: the new ones must still line up behind the survivors
  // of equal priority, plain-2 after plain and high-2 after high.
  a->addEventListener(Event::ENTER_FRAME, recorder(log, "plain-2"));
  a->addEventListener(Event::ENTER_FRAME, recorder(log, "high-2"), false, 3);
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"high", "high-2", "plain", "plain-2", "low"}));
}

TEST(FrameTick, RemovingAListenerStopsThatOneWhenTheNodeAlsoHasADeadWeakOne) {
  auto stage = Stage::create();
  int calls = 0;
  auto a = make<Clip>();
  {
    // Adds 100 instead of 1, so a wrong count tells which of the two listeners ran.
    auto gone = fn([&](Value) { calls += 100; });
    a->addEventListener(Event::ENTER_FRAME, gone, false, 0, true);
  }  // only held weakly: it dies here
  auto counted = fn([&](Value) { ++calls; });
  a->addEventListener(Event::ENTER_FRAME, counted);
  stage->tick();
  EXPECT_EQ(calls, 1);
  // The dead listener was registered on the node first, so the removal has to get past it and find
  // the right one.
  a->removeEventListener(Event::ENTER_FRAME, counted);
  stage->tick();
  EXPECT_EQ(calls, 1) << "the removed listener must not hear the tick";
}

namespace {
// A hook is a plain function with a pointer to its object, which call() turns back into a HookLog.
// The object must therefore stay where it is for as long as the hook is registered.
struct HookLog {
  std::vector<std::string>* log;
  std::string tag;
  static void call(void* self) {
    auto* h = static_cast<HookLog*>(self);
    h->log->push_back(h->tag);
  }
  // Builds a new pair on each call; removeHook still finds the earlier one, as both hold the same
  // function and object.
  FrameTicker::Hook hook() { return {&HookLog::call, this}; }
};
}  // namespace

TEST(FrameTick, HooksFollowTheListenersRulesOfTheirNode) {
  auto stage = Stage::create();
  std::vector<std::string> log;
  auto a = make<Clip>();
  auto b = make<Clip>();
  HookLog a_hook{&log, "a-hook"}, b_hook{&log, "b-hook"};
  bool stop = false;
  a->addEventListener(Event::ENTER_FRAME, fn([&](Value e) {
    log.push_back("a-first");
    if (stop) e.as<Event>()->stopImmediatePropagation();
  }));
  FrameTicker::addHook(a.get(), a_hook.hook());
  FrameTicker::addHook(b.get(), b_hook.hook(), 5);
  b->addEventListener(Event::ENTER_FRAME, recorder(log, "b-last"));
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"b-hook", "a-first", "a-hook", "b-last"})) << "priority, then the order added";

  log.clear();
  stop = true;
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"b-hook", "a-first", "b-last"})) << "stopped with its node's listeners";

  log.clear();
  stop = false;
  // Runs first in the tick because of priority 9. Unlike dispatchEvent, which still calls a
  // listener removed midway, the tick leaves out a hook that is removed before its turn.
  b->addEventListener(Event::ENTER_FRAME, fn([&](Value) { FrameTicker::removeHook(a.get(), a_hook.hook()); }), false, 9);
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"b-hook", "a-first", "b-last"})) << "removed during the walk, before its turn";

  log.clear();
  // Ends the hook, b-last and the listener that removes a's hook together. a's hook stays away
  // because it was already removed in the tick before.
  b.reset();
  stage->tick();
  EXPECT_EQ(log, (std::vector<std::string>{"a-first"})) << "a node's end takes its hooks along";
}
