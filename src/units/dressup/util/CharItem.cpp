/*
 * Reads ids out of the instance names of an item's clips and uses them to show, hide and tint
 * those clips. The constructor takes the item id, clears the colours and then sorts by element id;
 * later calls pick elements by comparing their type id with _type. changeType is the main entry
 * and leads either to recolour or to switchType. _has_drag alters how switching types and changing
 * visibility behave, so it has to be set before those calls.
 */
#include "units/dressup/util/CharItem.h"

#include <algorithm>

#include "game_engine/entity/Container.h"
#include "game_engine/items/IFGlow.h"
#include "game_engine/items/Item.h"

namespace units::dressup::util {

RT_REGISTER(CharItem, "units.dressup.util")

using game_engine::entity::Container;
using runtime::ClipPtr;
using runtime::DisplayObject;
using runtime::Value;

namespace {
// A name with too few id parts gives 0: for item_12_2_3 position 1 is 2 and position 2 is 3, while
// item_12 gives 0 for both.
uint32_t idPartAt(const DisplayObject& node, std::size_t position) {
  std::vector<int32_t> ids = Container::getIdParts(Value(node.name()));
  return position < ids.size() ? static_cast<uint32_t>(ids[position]) : 0;
}

// The first "_"-part of the name whose integer value is not 0.
uint32_t itemIdOf(const DisplayObject& element) {
  // For item_12_2_3 the part "item" counts as 0 and is passed over, so the answer is 12.
  auto parts = Container::getNameParts(Value(element.name()));
  if (!parts) return 0;
  for (const std::string& part : *parts) {
    int32_t v = Value(part).toInt();
    if (v != 0) return static_cast<uint32_t>(v);
  }
  return 0;
}

bool isColorChild(const DisplayObject& child) { return child.name().find("color") != std::string::npos; }
}  // namespace

CharItem::CharItem(std::vector<ClipPtr> elements) : _elem_arr(std::move(elements)) {
  // This must come before the sort: the id belongs to the clip the caller put first, which may not
  // have the lowest element id.
  if (!_elem_arr.empty() && _elem_arr.front()) _iid = itemIdOf(*_elem_arr.front());
  resetColors();
  // Elements of different types can share an element id; a stable sort keeps those in the caller's
  // order.
  std::stable_sort(_elem_arr.begin(), _elem_arr.end(),
                   [](const ClipPtr& a, const ClipPtr& b) { return elementIdOf(*a) < elementIdOf(*b); });
}

uint32_t CharItem::typeIdOf(const DisplayObject& element) { return idPartAt(element, 1); }

uint32_t CharItem::elementIdOf(const DisplayObject& element) { return idPartAt(element, 2); }

// ---- colour ----

void CharItem::forEachColorChild(const std::function<void(DisplayObject& child)>& visit) const {
  for (const ClipPtr& element : _elem_arr) {
    // Direct children are visited, not deeper ones, and the list is a local copy held during the
    // visits.
    std::vector<runtime::DisplayObjectPtr> kids = element->children();
    for (const auto& child : kids) {
      if (isColorChild(*child)) visit(*child);
    }
  }
}

void CharItem::tint(DisplayObject& child, uint32_t rgb) {
  runtime::ColorTransform t = runtime::ColorTransform::tint(rgb);
  // The alpha values are carried over from the child, so a half-transparent child stays
  // half-transparent under its new colour.
  t.alphaMultiplier = child.colorTransform().alphaMultiplier;
  t.alphaOffset = child.colorTransform().alphaOffset;
  child.setColorTransform(t);
}

void CharItem::resetColors() {
  bool met = false;
  forEachColorChild([&](DisplayObject& child) {
    child.setColorTransform(runtime::ColorTransform{});
    met = true;
  });
  // An item without colour children keeps the flag as it was, so default_color() stays false for
  // it after construction.
  if (met) _default_color = true;
}

// The colour comes from type_color(), which must be called first; color_id just selects the slot.
// _current_color changes even when no child answers to that slot.
void CharItem::recolour(uint32_t color_id) {
  uint32_t colour = _type_color;
  _current_color = colour;
  forEachColorChild([&](DisplayObject& child) {
    std::vector<int32_t> slots = Container::getIdParts(Value(child.name()));
    // Any id part may match here: a child with slots 1 and 3 is tinted for color_id 1 and for 3.
    if (std::find(slots.begin(), slots.end(), static_cast<int32_t>(color_id)) == slots.end()) return;
    // A slot of COLOR_SLOTS or more is still tinted but not recorded.
    if (color_id < _item_colors.size()) _item_colors[color_id] = colour;
    tint(child, colour);
    _default_color = false;
  });
}

void CharItem::changeItemColor(const std::vector<uint32_t>& colors) {
  forEachColorChild([&](DisplayObject& child) {
    std::vector<int32_t> slots = Container::getIdParts(Value(child.name()));
    // Unlike recolour, this looks at the first slot alone, and it records nothing in _item_colors.
    if (slots.empty() || slots.front() < 0) return;
    auto slot = static_cast<std::size_t>(slots.front());
    // Since 0 means not set, pure black cannot be applied this way; such a child keeps its present
    // tint.
    if (slot < colors.size() && colors[slot] != 0) tint(child, colors[slot]);
  });
}

// ---- types and visibility ----

void CharItem::changeType(uint32_t tid, int32_t physical, uint32_t color_id) {
  // An item with no elements also counts as single-type here.
  if (typeLength() == 0 && physical != 1) recolour(color_id);
  else switchType(tid);
}

void CharItem::showOnlyType(uint32_t tid) {
  for (const ClipPtr& element : _elem_arr) element->setVisible(typeIdOf(*element) == tid);
}

void CharItem::switchType(uint32_t tid) {
  // A type id that no element carries hides the whole item and still becomes _type.
  if (tid != _type) {
    showOnlyType(tid);
    _type = tid;
    return;
  }
  // Asking for the type already shown toggles back to the default: with _type 2 and default 1,
  // changeType(2) shows type 1. A dragged item stays as it is.
  if (_has_drag) return;
  bool has_default_elements = std::any_of(_elem_arr.begin(), _elem_arr.end(), [this](const ClipPtr& e) {
    return typeIdOf(*e) == _default_type;
  });
  // Falling back without default elements would hide everything, so the shown type is kept.
  if (!has_default_elements) return;
  showOnlyType(_default_type);
  _type = _default_type;
}

void CharItem::changeVisibilityTo(bool v) {
  // Colours are cleared when a dragged item is shown or an undragged one is hidden.
  if (_has_drag == v) resetColors();
  for (const ClipPtr& element : _elem_arr) {
    // Elements of other types keep their visibility.
    if (typeIdOf(*element) == _type) element->setVisible(v);
  }
}

void CharItem::changeAllElementsVisibility(bool v) {
  // Showing ignores _type, so elements of all types appear together; hiding also returns the item
  // to its default type and colours.
  for (const ClipPtr& element : _elem_arr) element->setVisible(v);
  if (v) return;
  _type = _default_type;
  resetColors();
}

uint32_t CharItem::typeLength() {
  // Counted afresh on each call, because elementArray() lets callers change the list.
  _type_length = static_cast<uint32_t>(
      std::count_if(_elem_arr.begin(), _elem_arr.end(), [](const ClipPtr& e) { return typeIdOf(*e) != 1; }));
  return _type_length;
}

bool CharItem::itemVisibility() const {
  return std::any_of(_elem_arr.begin(), _elem_arr.end(), [](const ClipPtr& e) { return e->visible(); });
}

bool CharItem::visible() {
  _visible = itemVisibility();
  return _visible;
}

// ---- elements ----

bool CharItem::belongsToItem(const DisplayObject& clip) const {
  // Names are compared, not objects, so a different clip with the same name belongs too, but a
  // copy named with "_clone" added does not.
  return std::any_of(_elem_arr.begin(), _elem_arr.end(), [&](const ClipPtr& e) { return e->name() == clip.name(); });
}

// After the sort in the constructor, the front is the element with the lowest element id; an empty
// item gives -1.
int CharItem::itemIndex() const { return _elem_arr.empty() ? -1 : _elem_arr.front()->indexInParent(); }

ClipPtr CharItem::getElementAt(int position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= _elem_arr.size()) return nullptr;
  return _elem_arr[static_cast<std::size_t>(position)];
}

void CharItem::initGlow(uint32_t color, double blur, double alpha) {
  for (const ClipPtr& element : _elem_arr) {
    auto item = std::dynamic_pointer_cast<game_engine::items::Item>(element);
    if (!item) continue;
    // Each element gets its own glow object; clips that are not Items are skipped.
    item->addFunctionality(runtime::make<game_engine::items::IFGlow>(color, blur, alpha, 2.0));
    item->activateFunctionality(game_engine::items::IFGlow::TYPE);
  }
}

void CharItem::addListener(const std::string& type, const runtime::FunctionPtr& listener) {
  for (const ClipPtr& element : _elem_arr) element->addEventListener(type, listener);
}

void CharItem::useHandCursor(bool v) {
  for (const ClipPtr& element : _elem_arr) element->setUseHandCursor(v);
}

}  // namespace units::dressup::util
