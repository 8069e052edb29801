/*
 * Resolves the configured stack ids to items, records which child positions of the body bound
 * their bands, and moves a chosen item to the top of its band. Definitions must be added before
 * the build, because the build reads them once and the later steps use only the resulting items
 * and barriers. Moving an item relies on those barrier positions still matching the body's child
 * order.
 */
#include "units/dressup/control/LayerStacks.h"

#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/events/MouseEvent.h"

namespace units::dressup::control {

using util::CharItemPtr;

void LayerStacks::createStack(const StackDefinition& definition) { _stack_array.push_back(definition); }

void LayerStacks::build(const std::vector<util::CharCategoryPtr>& categories, const std::vector<CharItemPtr>& items,
                        const runtime::DisplayContainer& body, const runtime::FunctionPtr& on_press) {
  _stack_items.clear();
  for (const auto& definition : _stack_array) {
    for (const auto& entry : definition) {
      for (uint32_t id : entry) {
        // An id that resolves to no item is skipped.
        if (auto item = findItem(id, categories, items)) _stack_items.push_back(item);
      }
    }
  }
  // Id order decides which worn item counts as first after a drop, whatever order the definitions
  // used.
  std::stable_sort(_stack_items.begin(), _stack_items.end(),
                   [](const CharItemPtr& a, const CharItemPtr& b) { return a->iid() < b->iid(); });
  for (const auto& item : _stack_items) {
    item->initGlow();
    if (on_press) item->addListener(runtime::MouseEvent::MOUSE_DOWN, on_press);
    item->in_stack(true);
  }
  // This must follow the marking above, since an item not yet marked as stacked would be counted
  // as a barrier itself.
  _highestIndexValues = barriersOf(body, items);
}

CharItemPtr LayerStacks::findItem(uint32_t id, const std::vector<util::CharCategoryPtr>& categories,
                                  const std::vector<CharItemPtr>& items) {
  for (const auto& category : categories) {
    if (!category) continue;
    for (const auto& item : category->itemArray()) {
      if (item && item->iid() == id) return item;
    }
  }
  // Ids count from 1 here, so id 1 is items[0]; id 0 or one past the end gives null.
  return id >= 1 && id <= items.size() ? items[id - 1] : nullptr;
}

std::vector<int32_t> LayerStacks::barriersOf(const runtime::DisplayContainer& body,
                                             const std::vector<CharItemPtr>& items) {
  std::vector<int32_t> barriers;
  for (int i = 0; i < body.numChildren(); ++i) {
    const auto child = body.getChildAt(i);
    const bool layer_of_its_own =
        !std::dynamic_pointer_cast<runtime::Clip>(child) || child->name().find("item") == std::string::npos;
    if (layer_of_its_own) {
      barriers.push_back(i);
      continue;
    }
    for (const auto& item : items) {
      // A position may be pushed more than once; duplicates do no harm to the search for the next
      // barrier.
      if (item && !item->in_stack() && item->belongsToItem(*child)) barriers.push_back(i);
    }
  }
  // The end of the child list closes the topmost band, so an item above the last fixed layer still
  // finds a barrier.
  barriers.push_back(body.numChildren());
  std::sort(barriers.begin(), barriers.end());
  return barriers;
}

void LayerStacks::stackStep(const CharItemPtr& active) {
  if (!active || !active->in_stack()) return;
  for (const auto& item : _stack_items) {
    if (item != active) continue;
    moveBelowNextBarrier(*item);
    _active_stack_item = item;
  }
}

void LayerStacks::moveBelowNextBarrier(util::CharItem& item) const {
  auto first = item.firstElement();
  if (!first || !first->parent()) return;
  const int position = first->indexInParent();
  // The search takes the first barrier strictly above the item. With barriers 0, 4 and 6 and the
  // element at 1, it finds 4 and the element goes to index 3; the children at 2 and 3 slide down
  // one and the barrier stays at 4.
  auto barrier = std::upper_bound(_highestIndexValues.begin(), _highestIndexValues.end(), position);
  if (barrier == _highestIndexValues.end()) return;
  for (const auto& element : item.elementArray()) {
    // Each element goes to the same index and pushes the previous one down, so the item's elements
    // keep their order.
    if (auto* parent = element->parent()) parent->setChildIndex(element, *barrier - 1);
  }
}

void LayerStacks::activateFirstWorn() {
  // Cleared first, so that no item is active when none is worn.
  _active_stack_item = nullptr;
  for (const auto& item : _stack_items) {
    if (item->visible()) {
      _active_stack_item = item;
      return;
    }
  }
}

}  // namespace units::dressup::control
