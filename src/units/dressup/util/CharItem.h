#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Function.h"
#include "runtime/display/Clip.h"

namespace units::dressup::util {

// One wearable item of the character: the element clips that draw it, named
// item_<item id>_<type id>_<element id>. It turns them on and off, switches the shown type
// and recolours the colour children of its elements (children whose names contain "color";
// the id parts of such a name are the colour slots it answers to).
class CharItem : public runtime::Object {
  RT_OBJECT(CharItem, runtime::Object)

  static constexpr std::size_t COLOR_SLOTS = 10;

  CharItem() = default;
  explicit CharItem(std::vector<runtime::ClipPtr> elements);

  // A single-type item: `physical` 1 switches the type, anything else recolours slot
  // `color_id`. A multi-type item always switches the type.
  void changeType(uint32_t tid = 1, int32_t physical = 1, uint32_t color_id = 1);
  void changeVisibilityTo(bool v);
  void changeAllElementsVisibility(bool v);
  // Tints every colour child whose first id part names a set slot of `colors` (0 = not set).
  void changeItemColor(const std::vector<uint32_t>& colors);
  // The number of elements of types other than 1 (0 for a single-type item).
  uint32_t typeLength();
  // Whether at least one element is shown (`visible` also remembers the answer).
  bool visible();
  bool itemVisibility() const;
  bool belongsToItem(const runtime::DisplayObject& clip) const;
  // Child position of the first element in its parent.
  int itemIndex() const;
  runtime::ClipPtr getElementAt(int position) const;
  runtime::ClipPtr firstElement() const { return getElementAt(0); }
  std::vector<runtime::ClipPtr>& elementArray() { return _elem_arr; }
  int length() const { return static_cast<int>(_elem_arr.size()); }
  // Every element (each an Item) gets a new active glow with these values and strength 2.
  void initGlow(uint32_t color = 0xFFFFFF, double blur = 10, double alpha = 1);
  void addListener(const std::string& type, const runtime::FunctionPtr& listener);
  void useHandCursor(bool v);

  uint32_t iid() const { return _iid; }
  int32_t colorId() const { return _colorId; }
  bool default_color() const { return _default_color; }
  void default_color(bool v) { _default_color = v; }
  // Every colour child ("color_<slot>") of the item's elements.
  void forEachColorChild(const std::function<void(runtime::DisplayObject& child)>& visit) const;
  std::vector<uint32_t>& item_colors() { return _item_colors; }
  uint32_t type() const { return _type; }
  void type(uint32_t v) { _type = v; }
  bool hasDefault() const { return _has_default; }
  void hasDefault(bool v) { _has_default = v; }
  bool has_drag() const { return _has_drag; }
  void has_drag(bool v) { _has_drag = v; }
  uint32_t current_color() const { return _current_color; }
  void current_color(uint32_t v) { _current_color = v; }
  bool in_stack() const { return _in_stack; }
  void in_stack(bool v) { _in_stack = v; }
  uint32_t cid() const { return _cid; }
  void cid(uint32_t v) { _cid = v; }
  void type_color(uint32_t v) { _type_color = v; }


 private:
  // The type id and element id of an element (0 when its name has none).
  static uint32_t typeIdOf(const runtime::DisplayObject& element);
  static uint32_t elementIdOf(const runtime::DisplayObject& element);
  void resetColors();
  void switchType(uint32_t tid);
  void recolour(uint32_t color_id);
  // Shows the elements of type `tid` and hides the rest.
  void showOnlyType(uint32_t tid);
  static void tint(runtime::DisplayObject& child, uint32_t rgb);

  uint32_t _iid = 0;
  uint32_t _type = 1;
  uint32_t _default_type = 1;
  uint32_t _type_length = 0;
  bool _has_default = false;
  std::vector<runtime::ClipPtr> _elem_arr;
  bool _visible = false;
  uint32_t _type_color = 0;
  bool _has_drag = false;
  uint32_t _current_color = 0;
  bool _default_color = false;
  bool _in_stack = false;
  uint32_t _cid = 0;
  std::vector<uint32_t> _item_colors = std::vector<uint32_t>(COLOR_SLOTS, 0);
  int32_t _colorId = 0;
};

using CharItemPtr = std::shared_ptr<CharItem>;

}  // namespace units::dressup::util
