/*
 * Checks how lists of ids become a map from parents to children: conditions are collected with
 * add, then applyTo writes them into a map that the test owns and may have filled beforehand.
 */
#include <gtest/gtest.h>

#include "units/dressup/control/DependenceConditions.h"

using units::dressup::control::DependenceConditions;
using Map = DependenceConditions::Map;

TEST(DependenceConditions, ChildListsJoinEveryListAfterTheFirstAndALaterConditionReplacesAParentsList) {
  struct Case {
    const char* what;
    std::vector<DependenceConditions::Condition> conditions;
    Map expected;
  };
  const std::vector<Case> cases = {
      {"children of all lists after the first", {{{3}, {7, 8}, {9}}}, {{"3", {7, 8, 9}}}},
      {"a second condition for 3 replaces the first", {{{3}, {7, 8}, {9}}, {{3}, {5}}}, {{"3", {5}}}},
      {"every parent of the first list", {{{1, 2}, {4}}}, {{"1", {4}}, {"2", {4}}}},
      {"a condition without children", {{{6}}}, {{"6", {}}}},
  };
  for (const auto& c : cases) {
    DependenceConditions conditions;
    for (const auto& condition : c.conditions) conditions.add(condition);
    Map map;
    conditions.applyTo(map);
    EXPECT_EQ(map, c.expected) << c.what;
  }
}

// An entry whose parent has a condition is overwritten, not extended: 3 goes from {1} to {7},
// while 4 has no condition and keeps {2}. The condition must survive applyTo, which is why tuples
// is read afterwards.
TEST(DependenceConditions, ProcessingWritesOverAnEarlierMapAndKeepsOtherParents) {
  DependenceConditions conditions;
  conditions.add({{3}, {7}});
  Map map = {{"3", {1}}, {"4", {2}}};
  conditions.applyTo(map);
  EXPECT_EQ(map, (Map{{"3", {7}}, {"4", {2}}}));
  ASSERT_EQ(conditions.tuples().size(), 1u);
  EXPECT_EQ(conditions.tuples()[0].second, (DependenceConditions::IdList{7}));
}
