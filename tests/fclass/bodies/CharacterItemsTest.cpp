/*
 * Checks the table of item element names against the numbering rule, the search for elements a
 * character lacks, and the names and ancestry of the body classes.
 */
#include "fclass/bodies/CharacterItems.h"

#include <gtest/gtest.h>

#include <set>

#include "fclass/bodies/DressUpBody.h"
#include "fclass/bodies/ReplaceBodyDressUp.h"
#include "runtime/core/Class.h"

namespace fclass::bodies {
namespace {

// The 42 names are 31 first parts plus 11 second parts, which items 1 to 12 have except item 7.
TEST(CharacterItems, FortyTwoChildrenWithSecondPartsForItems1To6And8To12) {
  const auto& names = CharacterItems::names();
  EXPECT_EQ(names.size(), 42u);
  // A set drops duplicates, so an equal size proves that the names are distinct.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 42u);
  EXPECT_EQ(names.front(), "item_1_1_1");
  EXPECT_EQ(names[1], "item_1_1_2");
  EXPECT_EQ(names.back(), "item_31_1_1");
  for (int item = 1; item <= 31; ++item) {
    SCOPED_TRACE(item);
    EXPECT_EQ(CharacterItems::hasSecondPart(item), item <= 12 && item != 7);
  }
  EXPECT_EQ(CharacterItems::childName(8, 2), "item_8_1_2");
}

TEST(CharacterItems, MissingInListsWhatACharacterLacks) {
  auto character = runtime::make<DressUpBody>();
  for (const auto& name : CharacterItems::names()) {
    // One gap is a first part and the other a second part; the result must list them in the order
    // of names().
    if (name == "item_7_1_1" || name == "item_12_1_2") continue;
    auto item = runtime::make<runtime::Clip>();
    item->setName(name);
    character->addChild(item);
  }
  EXPECT_EQ(CharacterItems::missingIn(*character), (std::vector<std::string>{"item_7_1_1", "item_12_1_2"}));
}

TEST(CharacterItems, BodyClassesAreKnownByTheirQualifiedNames) {
  EXPECT_EQ(DressUpBody::classInfo().qualifiedName(), "fclass.bodies::DressUpBody");
  EXPECT_EQ(ReplaceBodyDressUp::classInfo().qualifiedName(), "fclass.bodies::ReplaceBodyDressUp");
  EXPECT_TRUE(ReplaceBodyDressUp::classInfo().isSubclassOf(game_engine::body::ReplaceableBody::classInfo()));
}

}  // namespace
}  // namespace fclass::bodies
