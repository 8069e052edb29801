/*
 * Checks on which stage tick a frame timer runs the calls registered with it. The fixture puts a
 * fresh entity on a stage of a chosen frame rate, the tests register counting or recording
 * functions, and waits are expressed as numbers of ticks. A delay is first cut down to whole
 * tenths of a second, and each tenth lasts a whole number of ticks, so an expected wait is the
 * product of the two, less the part of a unit already under way.
 */
#include <gtest/gtest.h>

#include "game_engine/entity/Entity.h"
#include "game_engine/timing/FrameTimer.h"
#include "runtime/display/Stage.h"

using game_engine::entity::Entity;
using game_engine::timing::FrameTimer;

namespace frame_timer_test {
class Timed : public Entity {
  RT_OBJECT(Timed, Entity)
  using Entity::timer;
};
RT_REGISTER(Timed, "tests.timing")
}  // namespace frame_timer_test

using frame_timer_test::Timed;

class FrameTimerTest : public ::testing::Test {
 protected:
  // An entity created on a stage of that frame rate; its timer counts from here.
  FrameTimer& timerAt(double fps) {
    // A further call replaces both stage and entity, so a timer reference from an earlier call
    // must not be used after it. The loops over cases therefore bind a new one each time.
    stage = runtime::Stage::create(1024, 768, fps);
    entity = runtime::make<Timed>();
    stage->addChild(entity);
    stage->tick();
    return *entity->timer;
  }
  // Ticks until `calls` reaches `target`; the number of ticks taken (or -1 past `limit`).
  int ticksUntil(const int& calls, int target, int limit = 500) {
    // The count is taken by reference and read again after each tick, so the result includes the
    // tick on which the call ran.
    for (int n = 1; n <= limit; ++n) {
      stage->tick();
      if (calls >= target) return n;
    }
    return -1;
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  // The function keeps a reference to the caller's int, which must outlive every tick that could
  // still run the registration.
  runtime::FunctionPtr counter(int& calls) {
    return runtime::fn([&calls] { ++calls; });
  }

  runtime::StagePtr stage;
  std::shared_ptr<Timed> entity;
};

TEST_F(FrameTimerTest, FrameUnitFollowsTheStageRate) {
  struct Case {
    double fps;
    uint32_t rate, unit;
  };
  // The rate drops its fraction and is then divided by ten as an integer: 29.97 becomes 29 and
  // gives 2 ticks a unit, while 9 gives 0.
  for (const Case& c : {Case{24, 24, 2}, Case{30, 30, 3}, Case{60, 60, 6}, Case{9, 9, 0}, Case{29.97, 29, 2}}) {
    FrameTimer& t = timerAt(c.fps);
    EXPECT_EQ(t.frameRate(), c.rate) << c.fps;
    EXPECT_EQ(t.frameUnit(), c.unit) << c.fps;
  }
}

TEST(FrameTimerUnits, SecondsRoundDownToTenths) {
  struct Case {
    double seconds;
    uint32_t units;
  };
  // In doubles 0.3 / 0.1 falls just under 3 and is cut to 2, while 0.3 * 10 would give 3. The same
  // holds for 0.6 and 0.7, so rewriting the division as a multiplication would shift real delays
  // by a unit.
  for (const Case& c : {Case{0.3, 2}, Case{0.6, 5}, Case{0.7, 6}, Case{0.5, 5}, Case{1.0, 10}, Case{0.05, 0}, Case{-1, 0}}) {
    EXPECT_EQ(FrameTimer::toUnits(c.seconds), c.units) << c.seconds;
  }
}

TEST_F(FrameTimerTest, DelayedCallsCountWholeUnitsOfFrameTicks) {
  struct Case {
    double fps, seconds;
    int ticks;
  };
  // At 24 fps a second is 10 units of 2 ticks, so 20 ticks and not 24. At 30 fps, 0.3 s is 2 units
  // of 3 ticks, so 6.
  for (const Case& c : {Case{24, 1.0, 20}, Case{30, 0.3, 6}, Case{30, 1.0, 30}, Case{60, 0.5, 30}}) {
    FrameTimer& t = timerAt(c.fps);
    int calls = 0;
    t.delayedCall(counter(calls), c.seconds);
    EXPECT_EQ(ticksUntil(calls, 1), c.ticks) << c.fps << " fps, " << c.seconds << " s";
    ticks(40);
    EXPECT_EQ(calls, 1) << "a delayed call runs once";
    EXPECT_FALSE(t.isStarted()) << "the last registration gone, the timer stops";
  }
}

TEST_F(FrameTimerTest, ACallMadeInsideAUnitCountsThatUnit) {
  FrameTimer& t = timerAt(30);
  int keep = 0, calls = 0;
  t.periodicCall(counter(keep), 100);  // keeps the timer counting
  ticks(1);
  t.delayedCall(counter(calls), 0.3);
  EXPECT_EQ(ticksUntil(calls, 1), 5) << "2 more ticks end the unit under way, then one full unit";
}

TEST_F(FrameTimerTest, FreezeDelaysPendingCallsAndKeepsThePartUnit) {
  FrameTimer& t = timerAt(24);
  int calls = 0;
  t.delayedCall(counter(calls), 1.0);
  ticks(5);  // two and a half units
  t.freeze();
  ticks(50);
  EXPECT_EQ(calls, 0);
  t.unFreeze();
  // A second at 24 fps takes 20 ticks and 5 were spent before the freeze, so 15 remain. Losing the
  // half unit would make it 16.
  EXPECT_EQ(ticksUntil(calls, 1), 15);
  EXPECT_EQ(t.frameUnitCount(), 10u);
}

TEST_F(FrameTimerTest, PeriodicCallWithDurationRunsFourTimesThenGoes) {
  FrameTimer& t = timerAt(30);
  std::vector<uint32_t> at_units;
  t.periodicCall(runtime::fn([&] { at_units.push_back(t.frameUnitCount()); }), 0.5, true, 2.0);
  ticks(200);
  // The duration of 20 units includes its last moment: the call due at unit 20 still runs before
  // the registration goes.
  EXPECT_EQ(at_units, (std::vector<uint32_t>{5, 10, 15, 20}));
  EXPECT_EQ(t.registrationCount(), 0u);
  EXPECT_FALSE(t.isStarted());
}

TEST_F(FrameTimerTest, RegistrationsFromInsideACallAreVisitedInTheSameWalk) {
  FrameTimer& t = timerAt(30);
  std::vector<std::string> seen;
  t.delayedCall(runtime::fn([&] {
                  seen.push_back("outer@" + std::to_string(t.frameUnitCount()));
                  // With the third argument false the periodic call runs at once in unit 1 and
                  // again 2 units later. With true it waits for unit 3.
                  t.delayedCall(runtime::fn([&] { seen.push_back("delay0@" + std::to_string(t.frameUnitCount())); }), 0);
                  t.periodicCall(runtime::fn([&] { seen.push_back("now@" + std::to_string(t.frameUnitCount())); }), 0.2,
                                 false, 0.2);
                  t.periodicCall(runtime::fn([&] { seen.push_back("next@" + std::to_string(t.frameUnitCount())); }), 0.2,
                                 true, 0.2);
                }),
                0.1);
  ticks(30);
  EXPECT_EQ(seen, (std::vector<std::string>{"outer@1", "delay0@1", "now@1", "now@3", "next@3"}));
}

TEST_F(FrameTimerTest, ZeroDelayBetweenTicksAndZeroPeriodNeverCall) {
  FrameTimer& t = timerAt(30);
  int calls = 0;
  t.delayedCall(counter(calls), 0);
  t.periodicCall(counter(calls), 0, true, 0.3);
  ticks(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(t.registrationCount(), 1u) << "the periodic one reached its duration";
  EXPECT_TRUE(t.isStarted()) << "the zero delay keeps the timer started";
}

TEST_F(FrameTimerTest, ClearStartsTheCountAgainAndEndsAWalk) {
  FrameTimer& t = timerAt(30);
  int calls = 0;
  t.periodicCall(runtime::fn([&] { t.clear(); }), 0.3);
  t.periodicCall(counter(calls), 0.3);  // after the clearing one in the same walk: never reached
  ticks(9);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(t.frameUnitCount(), 0u);
  EXPECT_FALSE(t.isStarted());
  t.delayedCall(counter(calls), 0.2);
  EXPECT_EQ(ticksUntil(calls, 1), 6);
  EXPECT_EQ(t.frameUnitCount(), 2u);
}

TEST_F(FrameTimerTest, DestructionStopsTheTimerAndKeepsItsRegistrations) {
  FrameTimer& t = timerAt(30);
  int calls = 0;
  t.delayedCall(counter(calls), 0.3);
  ticks(3);
  stage->removeChild(entity);
  EXPECT_FALSE(t.isStarted());
  ticks(30);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(t.registrationCount(), 1u);
  // The fixture still holds the entity, so its timer can be started again off the stage and needs
  // just the 3 ticks left of its 6.
  t.unFreeze();
  EXPECT_EQ(ticksUntil(calls, 1), 3);
}

TEST_F(FrameTimerTest, BelowTenFramesPerSecondNothingFires) {
  FrameTimer& t = timerAt(9);
  int calls = 0;
  t.delayedCall(counter(calls), 0.1);
  ticks(100);
  EXPECT_EQ(calls, 0);
}
