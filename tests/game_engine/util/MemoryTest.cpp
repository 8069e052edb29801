/*
 * Checks a store of values filed under an identifier and a name, where each name holds a list.
 * Every test takes its own identifier from registerId and clears its record at the end, since the
 * store is reached through static calls and would otherwise carry records over.
 */
#include <gtest/gtest.h>

#include "game_engine/util/Memory.h"
#include "runtime/platform/Random.h"

using game_engine::util::Memory;
using runtime::Value;

TEST(Memory, IdentifiersAreTwentyCharactersOfTheSixtyThreeAndUnique) {
  // A fixed seed makes the drawn identifiers the same on each run.
  runtime::Random::seed(7);
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i) {
    std::string id = Memory::registerId();
    ASSERT_EQ(id.size(), 20u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"), std::string::npos);
    EXPECT_TRUE(Memory::hasRecord(id));
    ids.insert(id);
  }
  // The set drops duplicates, so 200 entries after 200 rounds prove that no identifier came twice.
  EXPECT_EQ(ids.size(), 200u);
  for (const auto& id : ids) Memory::clear(id);
}

TEST(Memory, ValuesByPosition) {
  std::string id = Memory::registerId();
  Memory::storeValue(id, "v", Value(10));
  auto list = Memory::storeValue(id, "v", Value(20));
  EXPECT_EQ(list->size(), 2u);
  struct Case {
    int pos;
    Value expected;
  };
  // A negative position, however low, gives the newest value, here 20. Positions 0 and 1 count
  // from the oldest, and 2 lies past the end of the two values, which gives null instead of
  // failing.
  for (const Case& c : {Case{-1, Value(20)}, Case{-5, Value(20)}, Case{0, Value(10)}, Case{1, Value(20)},
                        Case{2, Value::null()}}) {
    EXPECT_TRUE(Memory::getValue(id, "v", c.pos).strictEquals(c.expected)) << c.pos;
  }
  EXPECT_TRUE(Memory::getValue(id, "none").isNull());
  EXPECT_TRUE(Memory::getValue("no such id", "v").isNull());
  EXPECT_EQ(Memory::getArray("no such id", "v"), nullptr);
  // The last argument makes the new value replace the list: 10 and 20 go, and one entry remains.
  Memory::storeValue(id, "v", Value(30), true);
  EXPECT_EQ(Memory::getArray(id, "v")->size(), 1u);
  Memory::clear(id);
}

TEST(Memory, ClearOneValueOneListOrTheRecord) {
  std::string id = Memory::registerId();
  for (int v : {1, 2, 3}) Memory::storeValue(id, "v", Value(v));
  Memory::storeValue(id, "w", Value(9));
  // Position 1 is the second value, so 1, 2, 3 becomes 1, 3 and the later value moves up.
  Memory::clear(id, "v", 1);
  Memory::clear(id, "v", 7);  // out of range: nothing
  EXPECT_EQ(Memory::getArray(id, "v")->items, (runtime::ValueList{Value(1), Value(3)}));
  Memory::clear(id, "v");
  // Clearing by name removes the list itself, so it reads as null rather than empty, while "w" in
  // the same record stays.
  EXPECT_EQ(Memory::getArray(id, "v"), nullptr);
  EXPECT_NE(Memory::getArray(id, "w"), nullptr);
  Memory::clear(id);
  EXPECT_FALSE(Memory::hasRecord(id));
  Memory::clear(id);  // gone already: nothing
}
