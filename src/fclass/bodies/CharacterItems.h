#pragma once

#include <string>
#include <vector>

#include "runtime/display/DisplayContainer.h"

namespace fclass::bodies {

// The item children that this game's character symbols hold, one per item part:
// "item_<n>_1_<part>" for items 1 to 31 with part 1, and part 2 for items 1 to 6 and 8 to 12.
// The dress-up character and the end screen's placeholder hold the same ones, so the dressed
// body can stand in the placeholder's place with all its items.
class CharacterItems {
 public:
  static constexpr int FIRST_ITEM = 1;
  static constexpr int LAST_ITEM = 31;

  CharacterItems() = delete;

  static std::string childName(int item, int part);
  // Whether the item has a second part.
  static bool hasSecondPart(int item);
  // All 42 names, by item, part 1 before part 2.
  static const std::vector<std::string>& names();
  // The names among them that are no direct child of `character`, in the order of names().
  static std::vector<std::string> missingIn(const runtime::DisplayContainer& character);
};

}  // namespace fclass::bodies
