/*
 * Checks how a Player owns the state attached to it for one run. attached<T>() makes a T on first
 * request and returns the same one afterwards, and a nested Player is the current one until it
 * ends. Destructors write to goneLog(), so the order of teardown can still be read once the Player
 * is gone.
 */
#include "runtime/core/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using runtime::Player;

namespace {

std::vector<std::string>& goneLog() {
  static std::vector<std::string> log;
  return log;
}

struct Counter {
  int value = 0;
};

struct First {
  ~First() { goneLog().push_back("first"); }
};
// Made after First, from within its own making, and refers to it: must go before it.
struct Second {
  First& first = Player::current().attached<First>();
  ~Second() { goneLog().push_back("second"); }
};
// Asks on its way out for state that went before it.
struct LateAsker {
  ~LateAsker() {
    // Counter was attached last and is already destroyed, so this makes a second one during
    // teardown, which must be destroyed in its turn.
    Player::current().attached<Counter>().value = 99;
    goneLog().push_back("late asker");
  }
};

}  // namespace

TEST(Player, StateIsMadeOnFirstUseAndBelongsToItsRun) {
  Player outer;
  Player::current().attached<Counter>().value = 5;
  {
    Player inner;
    EXPECT_EQ(&Player::current(), &inner);
    EXPECT_EQ(inner.find<Counter>(), nullptr) << "a new run starts without the old run's state";
    EXPECT_EQ(Player::current().attached<Counter>().value, 0);
    Player::current().attached<Counter>().value = 7;
  }
  EXPECT_EQ(&Player::current(), &outer) << "the run before is back";
  EXPECT_EQ(Player::current().attached<Counter>().value, 5);
}

TEST(Player, StateGoesLastMadeFirstAndStateAskedForOnTheWayOutGoesToo) {
  goneLog().clear();
  {
    Player run;
    run.attached<LateAsker>();
    run.attached<Second>();  // makes First on the way
    run.attached<Counter>();
  }
  // First is finished inside the making of Second, so it counts as made earlier and goes later.
  EXPECT_EQ(goneLog(), (std::vector<std::string>{"second", "first", "late asker"}));
  EXPECT_EQ(Player::current().find<LateAsker>(), nullptr);
}

TEST(Player, AWorkerThreadFindsTheStateTheFrameThreadMade) {
  Player run;
  Counter& counter = run.attached<Counter>();
  counter.value = 3;
  Counter* seen = nullptr;
  std::thread worker([&] { seen = &Player::current().attached<Counter>(); });
  // seen is read only after join(), when the worker's write is complete.
  worker.join();
  EXPECT_EQ(seen, &counter);
}
