#pragma once

#include <cstdint>
#include <vector>

#include "units/dressup/util/CharItem.h"

namespace units::dressup::util {

// The items of which at most one is worn at a time. An entry may be empty (null).
class CharCategory : public runtime::Object {
  RT_OBJECT(CharCategory, runtime::Object)

  CharCategory() = default;
  CharCategory(std::vector<CharItemPtr> items, uint32_t cid) : _item_arr(std::move(items)), _cid(cid) {}

  // The item becomes the active one and every other entry is taken off completely; null takes
  // off every item of the category.
  void activeItem(const CharItemPtr& item);
  std::vector<CharItemPtr>& itemArray() { return _item_arr; }
  int length() const { return static_cast<int>(_item_arr.size()); }
  CharItemPtr getItemAt(int position) const;
  CharItemPtr firstItem() const { return getItemAt(0); }
  bool hasActiveItem() const { return _active_item != nullptr; }
  const CharItemPtr& currentItem() const { return _active_item; }
  // Undo: the active item as it was, without taking anything off.
  void restoreActiveItem(const CharItemPtr& item) { _active_item = item; }
  uint32_t cid() const { return _cid; }

 private:
  std::vector<CharItemPtr> _item_arr;
  uint32_t _cid = 0;
  CharItemPtr _active_item;
};

using CharCategoryPtr = std::shared_ptr<CharCategory>;

}  // namespace units::dressup::util
