#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/geom/ColorTransform.h"
#include "units/dressup/util/CharCategory.h"
#include "units/dressup/util/CharItem.h"

namespace units::dressup::control {

// The looks a body had before each of its last changes, for undo: what every element showed
// (visibility, frame, colour, the tints of its colour children) and what the items and categories knew about it, so putting a
// look back restores exactly what was shown. Only the newest `depth` looks are kept.
class DressHistory {
 public:
  static constexpr std::size_t DEFAULT_DEPTH = 20;

  struct ElementLook {
    runtime::ClipPtr element;
    bool visible = false;
    int frame = 1;
    runtime::ColorTransform color;
    bool operator==(const ElementLook&) const = default;
  };
  // A colour child of an element: what a colour button tints.
  struct TintLook {
    runtime::DisplayObjectPtr child;
    runtime::ColorTransform color;
    bool operator==(const TintLook&) const = default;
  };
  struct ItemLook {
    util::CharItemPtr item;
    uint32_t type = 1;
    uint32_t current_color = 0;
    std::vector<uint32_t> colors;
    bool default_color = false;
    std::vector<TintLook> tints;
    bool operator==(const ItemLook&) const = default;
  };
  struct CategoryLook {
    util::CharCategoryPtr category;
    util::CharItemPtr active;
    bool operator==(const CategoryLook&) const = default;
  };
  struct Look {
    std::vector<ElementLook> elements;
    std::vector<ItemLook> items;
    std::vector<CategoryLook> categories;
    util::CharItemPtr active_item;
    bool operator==(const Look&) const = default;
  };

  explicit DressHistory(std::size_t depth = DEFAULT_DEPTH) : _depth(depth) {}

  // What the items (null entries skipped) and categories show now.
  static Look lookOf(const std::vector<util::CharItemPtr>& items, const std::vector<util::CharCategoryPtr>& categories,
                     const util::CharItemPtr& active_item);
  // Shows the look again.
  static void apply(const Look& look);

  // Keeps the look; the oldest goes when more than `depth` are kept.
  void push(Look look);
  // The newest look, taken out; none when empty.
  std::optional<Look> pop();
  bool empty() const { return _looks.empty(); }
  std::size_t size() const { return _looks.size(); }
  std::size_t depth() const { return _depth; }

 private:
  std::size_t _depth;
  std::deque<Look> _looks;
};

}  // namespace units::dressup::control
