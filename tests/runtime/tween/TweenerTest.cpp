/*
 * Pins down the easing curves of Ease and the timing, overlap and cancellation rules of Tweener.
 * Each Tweener test makes its own Tweener with a frame rate, aims tweens at one or two Sprites and
 * moves time by hand, with tick() for one frame or update(seconds) for a step of any length.
 * Results are read back from the sprite's values and write counts and from flags set by completion
 * functions. Several tests also edit props directly, which stages a start value without counting
 * as a write.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "runtime/core/Function.h"
#include "runtime/tween/Tweener.h"

using runtime::Value;
using runtime::tween::Ease;
using runtime::tween::Easing;
using runtime::tween::TweenOptions;
using runtime::tween::Tweener;

namespace {

// An object with a few numeric properties, as display nodes will have.
class Sprite : public runtime::Object {
 public:
  // Unknown names are refused before anything is stored, so they neither add a key to props nor
  // count as a write.
  bool setProperty(const std::string& name, const Value& value) override {
    if (!known(name)) return false;
    props[name] = value.toNumber();
    // operator[] creates a missing counter at 0, which also lets a test read writes["x"] as 0
    // before the first write.
    ++writes[name];
    return true;
  }
  Value getProperty(const std::string& name) const override {
    // A missing key gives an empty Value instead of a number; the test that erases "alpha" relies
    // on this.
    auto it = props.find(name);
    return it == props.end() ? Value() : Value(it->second);
  }
  static bool known(const std::string& n) {
    return n == "x" || n == "y" || n == "scaleX" || n == "scaleY" || n == "rotation" || n == "alpha";
  }
  // at() throws for a name that props does not hold, so a test cannot mistake a missing property
  // for 0.
  double get(const std::string& n) const { return props.at(n); }
  std::map<std::string, double> props{{"x", 0}, {"y", 0}, {"scaleX", 1}, {"scaleY", 1}, {"rotation", 0}, {"alpha", 1}};
  std::map<std::string, int> writes;
};

std::shared_ptr<Sprite> sprite() { return std::make_shared<Sprite>(); }

void ticks(Tweener& t, int n) {
  // One tick is one frame, so at a rate of 30 fifteen ticks make half a second.
  for (int i = 0; i < n; ++i) t.tick();
}

}  // namespace

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
  for (Easing e : {Easing::Linear, Easing::QuadOut, Easing::ElasticOut}) {
    EXPECT_DOUBLE_EQ(Ease::apply(e, 0), 0.0);
    EXPECT_DOUBLE_EQ(Ease::apply(e, 1), 1.0);
  }
  EXPECT_DOUBLE_EQ(Ease::linear(0.3), 0.3);
  // Ease-out leaves the square of the remaining time: 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_DOUBLE_EQ(Ease::quadOut(0.5), 0.75);
  // The peak is about 1.354, which is why the elastic tween test below can ask for more than 1.3.
  EXPECT_NEAR(Ease::elasticOut(0.15), 1.0 + std::pow(2.0, -1.5), 1e-12);  // the first, highest swing
  EXPECT_LT(Ease::elasticOut(0.3), 1.0);                                   // swings back under the target
}

TEST(TweenerTest, SecondsTweenReachesTheTargetWithTheDefaultEasing) {
  Tweener tweens(30);
  auto s = sprite();
  bool done = false;
  // After the values come the seconds, the easing, the delay and the completion. At 30 frames a
  // second the tween needs 30 ticks, taken here as 15, 14 and 1 so that the completion is seen to
  // come on the last one and not before.
  tweens.to(s, {{"x", 100}}, 1.0, Easing::QuadOut, 0, [&] { done = true; });
  ticks(tweens, 15);
  EXPECT_NEAR(s->get("x"), 75.0, 1e-6);  // quadratic ease-out at half time
  EXPECT_FALSE(done);
  ticks(tweens, 14);
  EXPECT_FALSE(done);
  tweens.tick();
  EXPECT_TRUE(done);
  // An exact comparison: the last step has to land on the target itself, with no rounding left
  // over from adding up frame times.
  EXPECT_EQ(s->get("x"), 100.0);
  // One write for each of the 30 ticks, so neither creating nor completing the tween adds another.
  EXPECT_EQ(s->writes["x"], 30);
  EXPECT_EQ(tweens.pendingCount(), 0u);
}

TEST(TweenerTest, LinearTweenFromTheCurrentValueOfSeveralProperties) {
  Tweener tweens(10);
  auto s = sprite();
  s->props["x"] = 20;
  tweens.to(s, {{"x", 40}, {"alpha", 0}}, 1.0, Easing::Linear);
  // A quarter of the way: x goes 20 + (40 - 20) * 0.25 = 25 and alpha 1 + (0 - 1) * 0.25 = 0.75.
  tweens.update(0.25);
  EXPECT_NEAR(s->get("x"), 25.0, 1e-9);
  EXPECT_NEAR(s->get("alpha"), 0.75, 1e-9);
}

TEST(TweenerTest, ElasticTweenOvershootsAndSettlesExactly) {
  Tweener tweens(30);
  auto s = sprite();
  s->props["scaleX"] = 0;
  tweens.to(s, {{"scaleX", 1}}, 0.5, Easing::ElasticOut);
  double highest = 0;
  bool wentBackUnder = false;
  for (int i = 0; i < 15; ++i) {
    tweens.tick();
    highest = std::max(highest, s->get("scaleX"));
    // The scale starts below 1, so a value under the target counts as a swing back only once the
    // peak has passed 1.
    if (highest > 1.0 && s->get("scaleX") < 1.0) wentBackUnder = true;
  }
  EXPECT_GT(highest, 1.3);
  EXPECT_TRUE(wentBackUnder);
  EXPECT_EQ(s->get("scaleX"), 1.0);
}

TEST(TweenerTest, DelayWaitsAndStartValuesAreReadWhenTheTweenStarts) {
  Tweener tweens(30);
  auto s = sprite();
  TweenOptions o;
  o.duration = 0.5;
  o.delay = 0.3;
  o.easing = Easing::Linear;
  tweens.to(s, {{"x", 10}}, o);
  // Eight ticks are about 0.267 s, still inside the delay, so there must be no write at all.
  ticks(tweens, 8);
  EXPECT_EQ(s->writes["x"], 0);
  s->props["x"] = 5;  // changed during the delay
  tweens.tick();      // 0.3 s: starts
  // The tween starts with no progress and writes its start value. Reading 5 here shows that the
  // start was taken now and not when to() was called, which would have given 0.
  EXPECT_NEAR(s->get("x"), 5.0, 1e-9);
  ticks(tweens, 15);  // 0.8 s
  EXPECT_EQ(s->get("x"), 10.0);
  EXPECT_FALSE(tweens.isTweening(*s));
}

TEST(TweenerTest, FrameCountedTweensAndCalls) {
  Tweener tweens(24);
  auto s = sprite();
  TweenOptions o;
  // With useFrames both duration and delay count ticks, so the rate of 24 plays no part. The tween
  // starts in frame 2, stands at 8 * 1/4 = 2 after frame 3 and ends in frame 6.
  o.duration = 4;
  o.delay = 2;
  o.useFrames = true;
  o.easing = Easing::Linear;
  tweens.to(s, {{"y", 8}}, o);
  int called = 0;
  tweens.delayedCallFrames(3, [&] { ++called; });
  ticks(tweens, 2);
  EXPECT_EQ(s->writes["y"], 1);  // starts at the end of frame 2 with no progress
  EXPECT_EQ(s->get("y"), 0.0);
  tweens.tick();
  EXPECT_EQ(called, 1);
  EXPECT_NEAR(s->get("y"), 2.0, 1e-9);
  ticks(tweens, 3);
  EXPECT_EQ(s->get("y"), 8.0);
  EXPECT_EQ(called, 1);
}

TEST(TweenerTest, DelayedCallsRunOnceInOrderAfterTheirTime) {
  Tweener tweens(30);
  std::vector<int> order;
  tweens.delayedCall(0.3, [&] { order.push_back(1); });
  tweens.delayedCall(0.3, [&] { order.push_back(2); });
  // Made last but due first, so time goes before creation order; creation order decides only
  // between the two calls due at 0.3 s.
  tweens.delayedCall(0.1, [&] { order.push_back(0); });
  ticks(tweens, 8);
  EXPECT_EQ(order, (std::vector<int>{0}));
  // The call is due on this very tick, although nine added floating-point steps need not sum to
  // exactly 0.3.
  tweens.tick();  // 9 x (1/30) s is 0.3 s
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  ticks(tweens, 30);
  EXPECT_EQ(order.size(), 3u);
}

TEST(TweenerTest, DelayedCallOfABoundMethodCanBeCancelledByFunction) {
  struct Page : runtime::Object {
    void turn() { ++turns; }
    int turns = 0;
  };
  Tweener tweens(30);
  auto page = std::make_shared<Page>();
  tweens.delayedCall(0.1, runtime::fn(page, &Page::turn));
  tweens.delayedCall(0.1, runtime::fn(page, &Page::turn));
  auto keep = tweens.delayedCall(0.2, [&] { page->turn(); });
  // This function object is made anew, so the match has to go by bound object and method, not by
  // pointer. Both earlier calls go; the lambda does the same work but is another function, so it
  // still runs and leaves turns at 1.
  tweens.cancelDelayedCallsTo(*runtime::fn(page, &Page::turn));
  ticks(tweens, 10);
  EXPECT_EQ(page->turns, 1);
  EXPECT_FALSE(tweens.isPending(keep));
}

TEST(TweenerTest, TheLaterTweenWinsItsPropertiesAndTheEarlierGoesOnWithTheRest) {
  Tweener tweens(10);
  auto s = sprite();
  bool firstDone = false;
  tweens.to(s, {{"x", 100}, {"y", 100}}, 1.0, Easing::Linear, 0, [&] { firstDone = true; });
  tweens.update(0.5);
  bool secondDone = false;
  // From here x belongs to the second tween. At its half time x is 25, while the first, now 0.7 s
  // in, has y at 70.
  tweens.to(s, {{"x", 0}}, 0.4, Easing::Linear, 0, [&] { secondDone = true; });  // from 50 back to 0
  tweens.update(0.2);
  EXPECT_NEAR(s->get("x"), 25.0, 1e-9);
  EXPECT_NEAR(s->get("y"), 70.0, 1e-9);
  tweens.update(0.2);
  EXPECT_TRUE(secondDone);
  EXPECT_EQ(s->get("x"), 0.0);
  EXPECT_FALSE(firstDone);
  tweens.update(0.1);
  EXPECT_TRUE(firstDone);
  // The first tween's end must not write its old target of 100 to the property it lost.
  EXPECT_EQ(s->get("x"), 0.0);
  EXPECT_EQ(s->get("y"), 100.0);
}

TEST(TweenerTest, ADelayedLaterTweenTakesOverOnlyWhenItStarts) {
  Tweener tweens(10);
  auto s = sprite();
  tweens.to(s, {{"x", 100}}, 1.0, Easing::Linear);
  tweens.to(s, {{"x", -10}}, 0.5, Easing::Linear, 0.5);
  tweens.update(0.4);
  EXPECT_NEAR(s->get("x"), 40.0, 1e-9);  // the earlier tween still drives x during the delay
  tweens.update(0.1);                    // the later starts from 50
  // Half of the later tween's 0.5 s: 50 + (-10 - 50) * 0.5 = 20.
  tweens.update(0.25);
  EXPECT_NEAR(s->get("x"), 20.0, 1e-9);
  tweens.update(1.0);
  EXPECT_EQ(s->get("x"), -10.0);
}

TEST(TweenerTest, AnEarlierTweenStartingLateLeavesALaterOnesPropertiesAlone) {
  Tweener tweens(10);
  auto s = sprite();
  // The entrance (made first, waits 0.5 s) and a pulse (made second, starts at once).
  tweens.to(s, {{"scaleX", 1}, {"rotation", 360}}, 0.7, Easing::ElasticOut, 0.5);
  bool pulseDone = false;
  tweens.to(s, {{"scaleX", 1.1}}, 1.5, Easing::QuadOut, 0, [&] { pulseDone = true; });
  // The entrance's delay runs out within this step. The pulse was made later and already drives
  // scaleX, so the entrance may take only rotation.
  tweens.update(0.6);
  tweens.update(0.6);
  EXPECT_EQ(s->get("rotation"), 360.0);
  // At 1.2 s the pulse is at 0.8 of its time, where the ease gives 0.96, so scaleX is 1.096. The
  // entrance's own ease would give another value.
  EXPECT_NEAR(s->get("scaleX"), 1 + 0.1 * Ease::quadOut(1.2 / 1.5), 1e-9);
  tweens.update(0.3);
  EXPECT_TRUE(pulseDone);
  EXPECT_EQ(s->get("scaleX"), 1.1);
}

TEST(TweenerTest, ATweenThatLosesAllItsPropertiesEndsSilently) {
  Tweener tweens(10);
  auto s = sprite();
  bool firstDone = false;
  tweens.to(s, {{"x", 10}}, 1.0, Easing::Linear, 0, [&] { firstDone = true; });
  // This tween takes x, the first one's only property. The first then has nothing left to move and
  // is dropped without its completion, even though the update runs past its full second.
  tweens.to(s, {{"x", 20}}, 1.0, Easing::Linear);
  tweens.update(2.0);
  EXPECT_FALSE(firstDone);
  EXPECT_EQ(s->get("x"), 20.0);
}

TEST(TweenerTest, CancelByTargetAllOrNamedProperties) {
  Tweener tweens(10);
  auto a = sprite();
  auto b = sprite();
  bool aDone = false;
  tweens.to(a, {{"x", 10}, {"y", 10}}, 1.0, Easing::Linear, 0, [&] { aDone = true; });
  tweens.to(b, {{"x", 10}}, 1.0, Easing::Linear);
  tweens.update(0.5);
  // Cancelling one property leaves it where it stands, x at 5, with no jump to start or target.
  // The tween lives on through y, so its completion still comes.
  tweens.cancelTweensOf(*a, {"x"});
  tweens.update(0.5);
  EXPECT_EQ(a->get("x"), 5.0);
  EXPECT_EQ(a->get("y"), 10.0);
  EXPECT_TRUE(aDone);

  tweens.to(a, {{"alpha", 0}}, 1.0);
  tweens.to(b, {{"y", 3}}, 1.0);
  // Without names every tween of a is cancelled before its first update, so alpha keeps its 1, and
  // b is untouched.
  tweens.cancelTweensOf(*a);
  EXPECT_FALSE(tweens.isTweening(*a));
  EXPECT_TRUE(tweens.isTweening(*b));
  tweens.update(1.0);
  EXPECT_EQ(a->get("alpha"), 1.0);
  EXPECT_EQ(b->get("y"), 3.0);
}

TEST(TweenerTest, CompletionsInOneUpdateRunInCreationOrderAndMayCancelLaterOnes) {
  Tweener tweens(10);
  auto s = sprite();
  std::vector<std::string> order;
  // Declared ahead because the completion of the y tween refers to it, while the id exists only
  // once the alpha tween has been made. It is set before the update that runs the completion.
  Tweener::Id third = 0;
  tweens.to(s, {{"x", 1}}, 0.5, Easing::Linear, 0, [&] { order.push_back("x"); });
  tweens.to(s, {{"y", 1}}, 0.5, Easing::Linear, 0, [&] {
    order.push_back("y");
    tweens.cancel(third);
  });
  third = tweens.to(s, {{"alpha", 0}}, 0.5, Easing::Linear, 0, [&] { order.push_back("alpha"); });
  tweens.delayedCall(0.5, [&] { order.push_back("call"); });
  // Both remaining tweens and the delayed call are due in this one step, together with the
  // cancelled one, so the recorded order shows the order of processing.
  tweens.update(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"x", "y", "call"}));
  EXPECT_EQ(s->get("alpha"), 1.0) << "cancelled before its turn: not moved in that update";
}

TEST(TweenerTest, CancellingTheTargetFromItsOwnCompletionStopsTheOtherTweensOnly) {
  Tweener tweens(10);
  auto s = sprite();
  int completions = 0;
  tweens.to(s, {{"y", 1}}, 1.0, Easing::Linear, 0, [&] { ++completions; });
  tweens.to(s, {{"x", 1}}, 0.2, Easing::Linear, 0, [&] {
    ++completions;
    // The y tween was made first, so it has already moved to 0.2 in this update when the cancel
    // comes, and the following second must not move it further.
    tweens.cancelTweensOf(*s);
  });
  tweens.update(0.2);
  tweens.update(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(s->get("x"), 1.0);
  EXPECT_NEAR(s->get("y"), 0.2, 1e-9);
}

TEST(TweenerTest, ACompletionMayStartTheNextTweenOfTheSameProperty) {
  Tweener tweens(10);
  auto s = sprite();
  int pulses = 0;
  // Both are declared before either is filled because each refers to the other. grow() may run
  // only after shrink is assigned, since it hands shrink on as the completion.
  std::function<void()> grow, shrink;
  grow = [&] {
    ++pulses;
    tweens.to(s, {{"scaleX", s->get("scaleX") * 2}}, 0.2, Easing::Linear, 0, shrink);
  };
  shrink = [&] {
    // The limit ends the chain: the scale goes 1, 2, 1, 2, 1, 2, and after the third growth
    // nothing new starts. Those five tweens take 1.0 s, well within the updates below.
    if (pulses < 3) tweens.to(s, {{"scaleX", s->get("scaleX") / 2}}, 0.2, Easing::Linear, 0, grow);
  };
  grow();
  tweens.update(0.2);  // grown to 2; shrink begins, first moves next update
  EXPECT_EQ(s->get("scaleX"), 2.0);
  tweens.update(0.1);
  EXPECT_NEAR(s->get("scaleX"), 1.5, 1e-9);
  for (int i = 0; i < 20; ++i) tweens.update(0.1);
  EXPECT_EQ(pulses, 3);
  EXPECT_EQ(s->get("scaleX"), 2.0);
  EXPECT_EQ(tweens.pendingCount(), 0u);
}

TEST(TweenerTest, ZeroDurationCompletesAtTheNextUpdateNotAtOnce) {
  Tweener tweens(30);
  auto s = sprite();
  bool done = false;
  tweens.to(s, {{"x", 7}}, 0.0, Easing::QuadOut, 0, [&] { done = true; });
  // Even a tween without length waits for the next tick, so its completion cannot run before to()
  // has returned to the caller.
  EXPECT_FALSE(done);
  EXPECT_EQ(s->get("x"), 0.0);
  tweens.tick();
  EXPECT_TRUE(done);
  EXPECT_EQ(s->get("x"), 7.0);
}

TEST(TweenerTest, TweensHoldTheirTargetWeakly) {
  Tweener tweens(10);
  auto s = sprite();
  std::weak_ptr<Sprite> watch = s;
  bool done = false;
  tweens.to(s, {{"x", 10}}, 1.0, Easing::Linear, 0, [&] { done = true; });
  // This was the only owner, so the expired watch proves that the pending tween does not keep its
  // target alive. The next update then drops the tween without calling its completion.
  s.reset();
  EXPECT_TRUE(watch.expired());
  tweens.update(2.0);
  EXPECT_FALSE(done);
  EXPECT_EQ(tweens.pendingCount(), 0u);
}

TEST(TweenerTest, CompletionFunctionObjectsAreCalled) {
  Tweener tweens(10);
  auto s = sprite();
  int calls = 0;
  TweenOptions o;
  o.duration = 0.1;
  // The completion is given as a function object through the options here, not as a callable
  // argument of to().
  o.onCompleteFunction = runtime::fn([&] { ++calls; });
  tweens.to(s, {{"x", 1}}, o);
  tweens.update(0.1);
  EXPECT_EQ(calls, 1);
}

TEST(TweenerTest, UnreadablePropertiesStartFromZero) {
  Tweener tweens(10);
  auto s = sprite();
  // getProperty now returns an empty Value, while setProperty still accepts the name because
  // known() does not look at props. The start counts as 0, so half time gives 0.5.
  s->props.erase("alpha");
  tweens.to(s, {{"alpha", 1}}, 1.0, Easing::Linear);
  tweens.update(0.5);
  EXPECT_NEAR(s->get("alpha"), 0.5, 1e-9);
}
