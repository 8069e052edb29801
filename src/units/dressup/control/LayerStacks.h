#pragma once

#include <cstdint>
#include <vector>

#include "runtime/core/Function.h"
#include "runtime/display/DisplayContainer.h"
#include "units/dressup/util/CharCategory.h"
#include "units/dressup/util/CharItem.h"

namespace units::dressup::control {

// Items worn together in one layer band of the body (several bracelets, several necklaces)
// are drawn in the order they were chosen, the latest on top. The band edges are the
// *barriers*: the child positions of the body's layers that are not stack items, and the
// number of children. Choosing a stack item moves its elements right below the next barrier,
// which keeps every barrier where it is, so the barriers are computed once.
class LayerStacks {
 public:
  using IdList = std::vector<uint32_t>;
  // The entries of one stack; each entry is one item id or a list of them.
  using StackDefinition = std::vector<IdList>;

  void createStack(const StackDefinition& definition);

  // Gathers the stack items (looked up in the categories first, then by position in the
  // item list), marks them, gives their elements a glow under the pointer and `on_press` for
  // presses, and computes the barriers of `body`.
  void build(const std::vector<util::CharCategoryPtr>& categories, const std::vector<util::CharItemPtr>& items,
             const runtime::DisplayContainer& body, const runtime::FunctionPtr& on_press);

  // The barriers of a body whose stack items are already marked.
  static std::vector<int32_t> barriersOf(const runtime::DisplayContainer& body,
                                         const std::vector<util::CharItemPtr>& items);

  // After an item choice: a stack item is raised to the top of its band and becomes the active
  // stack item; any other item changes nothing.
  void stackStep(const util::CharItemPtr& active);
  // After a drag-mode drop of a stack item: the first worn stack item is the active one.
  void activateFirstWorn();

  bool configured() const { return !_stack_items.empty(); }
  const util::CharItemPtr& activeStackItem() const { return _active_stack_item; }
  const std::vector<util::CharItemPtr>& stackItems() const { return _stack_items; }
  const std::vector<int32_t>& barriers() const { return _highestIndexValues; }

 private:
  static util::CharItemPtr findItem(uint32_t id, const std::vector<util::CharCategoryPtr>& categories,
                                    const std::vector<util::CharItemPtr>& items);
  void moveBelowNextBarrier(util::CharItem& item) const;

  std::vector<StackDefinition> _stack_array;
  std::vector<util::CharItemPtr> _stack_items;
  std::vector<int32_t> _highestIndexValues;
  util::CharItemPtr _active_stack_item;
};

}  // namespace units::dressup::control
