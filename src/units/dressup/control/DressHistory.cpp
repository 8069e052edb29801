/*
 * Records a full picture of a body's elements, items and categories, writes such a picture back,
 * and keeps a bounded list of them. Looks are pushed at the back and popped from there, so undo
 * runs from newest to oldest.
 */
#include "units/dressup/control/DressHistory.h"

namespace units::dressup::control {

DressHistory::Look DressHistory::lookOf(const std::vector<util::CharItemPtr>& items,
                                        const std::vector<util::CharCategoryPtr>& categories,
                                        const util::CharItemPtr& active_item) {
  Look look;
  look.active_item = active_item;
  for (const util::CharItemPtr& item : items) {
    if (!item) continue;
    // The colour slots are copied by value, so later changes to the item do not reach the kept
    // look; the tints start empty and are filled below.
    ItemLook item_look{item, item->type(), item->current_color(), item->item_colors(), item->default_color(), {}};
    item->forEachColorChild([&item_look](runtime::DisplayObject& child) {
      item_look.tints.push_back({child.self<runtime::DisplayObject>(), child.colorTransform()});
    });
    look.items.push_back(std::move(item_look));
    for (const runtime::ClipPtr& element : item->elementArray())
      look.elements.push_back({element, element->visible(), element->currentFrame(), element->colorTransform()});
  }
  for (const util::CharCategoryPtr& category : categories)
    if (category) look.categories.push_back({category, category->currentItem()});
  return look;
}

void DressHistory::apply(const Look& look) {
  // Frames are set before the tints of the colour children, so each tint is written after its
  // element's frame jump.
  for (const ElementLook& e : look.elements) {
    if (e.element->currentFrame() != e.frame) e.element->gotoAndStop(e.frame);
    e.element->setVisible(e.visible);
    e.element->setColorTransform(e.color);
  }
  for (const ItemLook& i : look.items) {
    i.item->type(i.type);
    i.item->current_color(i.current_color);
    i.item->item_colors() = i.colors;
    i.item->default_color(i.default_color);
    for (const TintLook& t : i.tints) t.child->setColorTransform(t.color);
  }
  for (const CategoryLook& c : look.categories) c.category->restoreActiveItem(c.active);
}

void DressHistory::push(Look look) {
  // With a depth of 20, the 21st look pushes out the first; a depth of 0 keeps none.
  _looks.push_back(std::move(look));
  while (_looks.size() > _depth) _looks.pop_front();
}

std::optional<DressHistory::Look> DressHistory::pop() {
  if (_looks.empty()) return std::nullopt;
  Look look = std::move(_looks.back());
  _looks.pop_back();
  return look;
}

}  // namespace units::dressup::control
