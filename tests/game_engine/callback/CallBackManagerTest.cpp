/*
 * Pins down how callbacks are registered, matched, removed and called. The first tests go through
 * CallBackManager, which accepts callbacks only for declared types and combines their answers into
 * one bool; the later ones work on a CallBackArray directly. Callbacks either count their calls or
 * note themselves in a vector, so that being called, and in which order, is checked apart from the
 * answer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game_engine/callback/CallBackManager.h"

using game_engine::callback::CallBackArray;
using game_engine::callback::CallBackManager;
using runtime::FunctionPtr;
using runtime::Value;

namespace {
// The answer is captured by value, but calls is a bare pointer: the counter must outlive every
// call of the function. Null means nothing is counted.
FunctionPtr returning(Value v, int* calls = nullptr) {
  return runtime::fn([v, calls](runtime::ValueList) {
    if (calls) ++*calls;
    return v;
  });
}
}  // namespace

struct ResultCase {
  const char* name;
  std::vector<Value> answers;
  bool expected;
};

class CallBackResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(CallBackResult, CombinesTheAnswersOfEveryCallback) {
  // The type has to be declared here, or addCB() would drop the callbacks and call() would answer
  // true for every row.
  CallBackManager cm({Value("T")});
  int calls = 0;
  for (const Value& a : GetParam().answers) cm.addCB("T", returning(a, &calls));
  EXPECT_EQ(cm.call("T", 1, "x"), GetParam().expected);
  // A refusal does not cut the walk short: for false_then_true the result is false, yet the count
  // is 2.
  EXPECT_EQ(calls, static_cast<int>(GetParam().answers.size())) << "every callback is called";
}

// Nothing and null count as no objection, while 0, false, empty text and NaN refuse. The text "no"
// is true because it is not empty. One refusal decides the result, and an empty list gives true.
INSTANTIATE_TEST_SUITE_P(
    Answers, CallBackResult,
    ::testing::Values(ResultCase{"none", {}, true}, ResultCase{"nothing", {Value()}, true},
                      ResultCase{"null", {Value::null()}, true}, ResultCase{"zero", {Value(0)}, false},
                      ResultCase{"false_", {Value(false)}, false}, ResultCase{"empty_text", {Value("")}, false},
                      ResultCase{"nan", {Value(std::nan(""))}, false}, ResultCase{"one", {Value(1)}, true},
                      ResultCase{"text", {Value("no")}, true},
                      ResultCase{"false_then_true", {Value(false), Value(true)}, false},
                      ResultCase{"nothing_then_zero", {Value(), Value(0)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CallBackManager, UndeclaredTypesAnswerTrueAndIgnoreCallbacks) {
  CallBackManager cm;
  int calls = 0;
  cm.addCB("T", returning(Value(false), &calls));
  EXPECT_TRUE(cm.call("T"));
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(cm.isDeclared("T"));
}

TEST(CallBackManager, TypesFromNestedListsAndRedeclaringKeepsTheList) {
  CallBackManager cm({Value::array({Value("A"), Value::array({Value("B")})}), Value("C")});
  for (const char* t : {"A", "B", "C"}) EXPECT_TRUE(cm.isDeclared(t)) << t;
  int calls = 0;
  cm.addCB("A", returning(Value(), &calls));
  // Declaring A again must not replace its list, or the callback added just above would be lost
  // and the count stay 0.
  cm.addTypes(Value("A"));
  cm.call("A");
  EXPECT_EQ(calls, 1);
}

TEST(CallBackManager, RemoveWithoutFunctionUndeclaresUnlessALockedFunctionIsThere) {
  CallBackManager cm({Value("L"), Value("U")});
  int calls = 0;
  // The last argument locks the registration; the null before it is its info.
  cm.addCB("L", returning(Value(), &calls), Value::null(), true);
  cm.addCB("U", returning(Value(), &calls));
  cm.removeCB("L");
  cm.removeCB("U");
  EXPECT_TRUE(cm.isDeclared("L"));
  EXPECT_FALSE(cm.isDeclared("U"));
  // U is no longer declared, so this registration is dropped and the single call counted below is
  // that of L.
  cm.addCB("U", returning(Value(), &calls));
  cm.call("L");
  cm.call("U");
  EXPECT_EQ(calls, 1);
  cm.removeCB("nothing");  // an undeclared type does nothing
}

TEST(CallBackManager, LockedFunctionsCannotBeRemoved) {
  CallBackManager cm({Value("T")});
  int calls = 0;
  FunctionPtr locked = returning(Value(), &calls);
  cm.addCB("T", locked, Value::null(), true);
  cm.removeCB("T", locked);
  cm.call("T");
  EXPECT_EQ(calls, 1);
}

TEST(CallBackManager, CallWithInfoCallsOnlyMatchingRegistrations) {
  CallBackManager cm({Value("T")});
  std::vector<std::string> seen;
  auto noting = [&](const std::string& s) { return runtime::fn([&seen, s] { seen.push_back(s); }); };
  cm.addCB("T", noting("a"), Value(1));
  cm.addCB("T", noting("b"), Value(2));
  cm.addCB("T", noting("c"));
  auto same = [](const Value& stored, const Value& given) { return stored.looseEquals(given); };
  // Only b matches: a holds 1, and the null stored for c does not loosely equal 2. A null given as
  // info, as below, selects all three without regard to what they hold.
  cm.callWithInfo("T", Value(2), same);
  EXPECT_EQ(seen, (std::vector<std::string>{"b"}));
  seen.clear();
  cm.callWithInfo("T", Value::null(), same);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"})) << "a null info calls everything";
}

TEST(CallBackArray, AddSkipsARepeatOnlyWhenTheFirstRegistrationHasTheSameInfo) {
  CallBackArray list;
  FunctionPtr f = returning(Value());
  list.add(f, Value(1));
  // 1 and 1.0 are loosely equal, so this counts as a repeat.
  list.add(f, Value(1.0));
  EXPECT_EQ(list.registrations().size(), 1u);
  list.add(f, Value(2));
  // Only the first registration of f is compared. It holds 1, so 2 is appended although the entry
  // before this one already has it, giving three.
  list.add(f, Value(2));  // the first registration has info 1: appended again
  EXPECT_EQ(list.registrations().size(), 3u);
  CallBackArray nulls;
  nulls.add(f);
  nulls.add(f, Value());
  EXPECT_EQ(nulls.registrations().size(), 1u) << "nothing and null are equal infos";
}

TEST(CallBackArray, NestedListsAreWalkedInOrderAndOtherElementsSkipped) {
  std::vector<int> order;
  auto f = [&](int i) { return runtime::fn([&order, i] { order.push_back(i); }); };
  CallBackArray list;
  // The inner list is walked where it stands, giving 1 and 2; the number and the text are passed
  // over, and 3 follows.
  list.add(Value::array({Value::array({Value(f(1)), Value(f(2))}), Value(5), Value("x"), Value(f(3))}));
  list.call();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(CallBackArray, RemoveTakesTheFirstRegistrationOfABoundMethodsAnyBinding) {
  struct Target : runtime::Object {
    int calls = 0;
    void hit() { ++calls; }
  };
  auto t = std::make_shared<Target>();
  CallBackArray list;
  list.add(runtime::fn(t.get(), &Target::hit), Value(1));
  list.add(runtime::fn(t.get(), &Target::hit), Value(2));
  // This is a third, separate function object, so the match must rest on target and method. Info
  // plays no part: the entry with 1 goes because it comes first.
  list.remove(runtime::fn(t.get(), &Target::hit));
  ASSERT_EQ(list.registrations().size(), 1u);
  EXPECT_TRUE(list.registrations()[0].info.looseEquals(Value(2)));
}

// The walk goes by position and re-reads the length: a callback appended during the call is
// called, one removed before its turn is not, and a callback that removes itself makes the
// next one move into the position already passed.
TEST(CallBackArray, CallbacksAddedOrRemovedDuringACallAreSeenByThatCall) {
  CallBackArray list;
  std::vector<std::string> seen;
  FunctionPtr late = runtime::fn([&] { seen.push_back("late"); });
  FunctionPtr victim = runtime::fn([&] { seen.push_back("victim"); });
  FunctionPtr after = runtime::fn([&] { seen.push_back("after"); });
  // Declared ahead of its assignment because the lambda captures it by reference and reads it only
  // when called.
  std::shared_ptr<runtime::Function> self_remover;
  self_remover = runtime::fn([&] {
    seen.push_back("self");
    list.remove(self_remover);
  });
  FunctionPtr adder = runtime::fn([&] {
    seen.push_back("adder");
    list.add(late);
  });
  list.add(self_remover);
  list.add(victim);  // moves down into the removed one's place, which the walk has passed
  list.add(adder);
  list.add(runtime::fn([&] {
    seen.push_back("killer");
    list.remove(after);
  }));
  list.add(after);
  list.call();
  // Position 0 runs self, which leaves victim, adder, killer, after. Position 1 is now adder,
  // which appends late; position 2 is killer, which removes after; position 3 is then late.
  EXPECT_EQ(seen, (std::vector<std::string>{"self", "adder", "killer", "late"}));
  seen.clear();
  list.call();
  // The list now starts as victim, adder, killer, late. Adding late again is skipped as a repeat
  // and removing after finds nothing, so each entry runs once.
  EXPECT_EQ(seen, (std::vector<std::string>{"victim", "adder", "killer", "late"}));
}
