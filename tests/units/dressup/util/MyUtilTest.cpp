/*
 * Checks two helpers: one splits a clip's name and returns a part as text, the other lists a map's
 * values or keys. Missing parts and unusable map arguments give empty results, not errors.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/core/Array.h"
#include "runtime/display/Clip.h"
#include "units/dressup/util/MyUtil.h"

using units::dressup::util::MyUtil;

TEST(MyUtil, GetIdGivesANamePartAsText) {
  auto clip = runtime::make<runtime::Clip>();
  clip->setName("item_7_1");
  EXPECT_EQ(MyUtil::getID(*clip), "7");
  EXPECT_EQ(MyUtil::getID(*clip, 0), "item");
  EXPECT_EQ(MyUtil::getID(*clip, 2), "1");
  // An index past the last part gives no value, unlike the empty text between two adjacent
  // separators below.
  EXPECT_EQ(MyUtil::getID(*clip, 5), std::nullopt);
  clip->setName("a-b--c");
  EXPECT_EQ(MyUtil::getID(*clip, 1, "-"), "b");
  EXPECT_EQ(MyUtil::getID(*clip, 2, "-"), "");
  // Splitting "a-b--c" on "--" leaves "a-b" and "c", so index 2 does not exist.
  EXPECT_EQ(MyUtil::getID(*clip, 2, "--"), std::nullopt);
}

TEST(MyUtil, IterateThroughMapListsValuesOrKeysInTheMapsOrder) {
  // The map sorts its text keys, so "1" comes first although "3" is written first.
  std::map<std::string, std::vector<uint32_t>> palette{{"3", {0xFF0000, 0x0000FF}}, {"1", {0x00FF00}}};
  runtime::ValueList values = MyUtil::iterateThroughtMap(&palette);
  ASSERT_EQ(values.size(), 2u);
  auto first = values[0].asArray();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->items, (runtime::ValueList{runtime::Value(0x00FF00)}));
  EXPECT_EQ(values[1].asArray()->size(), 2u);

  runtime::ValueList keys = MyUtil::iterateThroughtMap(&palette, "key");
  EXPECT_EQ(keys, (runtime::ValueList{runtime::Value("1"), runtime::Value("3")}));
  EXPECT_TRUE(MyUtil::iterateThroughtMap(&palette, "both").empty());
  EXPECT_TRUE(MyUtil::iterateThroughtMap(static_cast<decltype(palette)*>(nullptr)).empty());
}
