/*
 * Builds the item children's names from their item and part numbers, and checks a character for
 * the ones it lacks.
 */
#include "fclass/bodies/CharacterItems.h"

namespace fclass::bodies {

std::string CharacterItems::childName(int item, int part) {
  // Item 7, part 1 gives "item_7_1_1"; the middle 1 is fixed.
  return "item_" + std::to_string(item) + "_1_" + std::to_string(part);
}

bool CharacterItems::hasSecondPart(int item) { return (item >= 1 && item <= 6) || (item >= 8 && item <= 12); }

const std::vector<std::string>& CharacterItems::names() {
  // Built once, on the first call: 31 first parts and 11 second parts.
  static const std::vector<std::string> all = [] {
    std::vector<std::string> list;
    for (int item = FIRST_ITEM; item <= LAST_ITEM; ++item) {
      list.push_back(childName(item, 1));
      if (hasSecondPart(item)) list.push_back(childName(item, 2));
    }
    return list;
  }();
  return all;
}

std::vector<std::string> CharacterItems::missingIn(const runtime::DisplayContainer& character) {
  std::vector<std::string> missing;
  for (const std::string& name : names()) {
    if (!character.getChildByName(name)) missing.push_back(name);
  }
  return missing;
}

}  // namespace fclass::bodies
