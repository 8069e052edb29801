/*
 * Keeps one item of a category active by hiding the elements of the others, and gives checked
 * access by position.
 */
#include "units/dressup/util/CharCategory.h"

namespace units::dressup::util {

RT_REGISTER(CharCategory, "units.dressup.util")

void CharCategory::activeItem(const CharItemPtr& item) {
  _active_item = item;
  // The new item is not shown here; a null item hides them all.
  for (const CharItemPtr& entry : _item_arr) {
    if (entry && entry != item) entry->changeAllElementsVisibility(false);
  }
}

CharItemPtr CharCategory::getItemAt(int position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= _item_arr.size()) return nullptr;
  return _item_arr[static_cast<std::size_t>(position)];
}

}  // namespace units::dressup::util
