/*
 * Keeps an item's list of functionalities and drives their life cycle. Adding one gives it a slot,
 * attaches it to the item and, if wanted, queues its activation on the after-create callback.
 * Lookups go by the functionality's type text, which therefore has to be set before it is added.
 */
#include "game_engine/items/Item.h"

#include <algorithm>

#include "runtime/display/Graphic.h"
#include "runtime/display/Shape.h"

namespace game_engine::items {

RT_REGISTER(Item, "game_engine.items")

void Item::describe(runtime::ClassBuilder<Item>& b) { b.field("bounding_box", &Item::bounding_box); }

void Item::construct() {
  Entity::construct();
  stop();
}

void Item::create() {
  // The box comes before init, so children that init adds are placed after it.
  if (bounding_box) applyBoundingBox();
  init();
}

ItemFunctionalityPtr Item::getFuncByType(const std::string& kind) const {
  auto found = std::find_if(_functionalities.begin(), _functionalities.end(),
                            [&](const ItemFunctionalityPtr& f) { return f->type() == kind; });
  return found == _functionalities.end() ? nullptr : *found;
}

void Item::addFunctionality(const ItemFunctionalityPtr& func, bool active) {
  if (!func) return;
  auto same_kind = std::find_if(_functionalities.begin(), _functionalities.end(),
                                [&](const ItemFunctionalityPtr& f) { return f->type() == func->type(); });
  if (same_kind == _functionalities.end()) {
    _functionalities.push_back(func);
  } else if (*same_kind != func) {
    ItemFunctionalityPtr replaced = *same_kind;
    *same_kind = func;
    // The old functionality is switched off before the new one is attached below, so its clean-up
    // cannot undo what the new one sets up.
    retire(replaced);
  }
  // Attach only after the slot is filled: the functionality looks itself up by type and ignores an
  // item that does not list it.
  func->item(self<Item>());
  if (active) addCB(CB_TYPE_AFTER_CREATE, runtime::Value(runtime::fn(func, &ItemFunctionality::activate)));
}

// A replaced functionality must not go on acting on the item: it is switched off, and its
// pending activation at creation is withdrawn.
void Item::retire(const ItemFunctionalityPtr& replaced) {
  if (replaced->active) replaced->deActivate();
  removeCB(CB_TYPE_AFTER_CREATE, runtime::Value(runtime::fn(replaced, &ItemFunctionality::activate)));
}

void Item::activateFunctionality(const std::string& kind) {
  if (auto f = getFuncByType(kind)) f->activate();
}

void Item::deActivateFunctionality(const std::string& kind) {
  if (auto f = getFuncByType(kind)) f->deActivate();
}

void Item::activateAllFunctionalities() {
  // Iterates over a copy, because an activation may add functionalities and so invalidate
  // iterators into the member list.
  std::vector<ItemFunctionalityPtr> list = _functionalities;
  for (const auto& f : list) f->activate();
}

void Item::deActivateAllFunctionalities() {
  std::vector<ItemFunctionalityPtr> list = _functionalities;
  for (const auto& f : list) f->deActivate();
}

void Item::applyBoundingBox() {
  runtime::Rectangle b = getBounds(parent());
  // Bounds come in the parent's coordinates and are shifted to the item's position: an item at x
  // 100 whose bounds start at 90 gets a box starting at -10.
  runtime::Rectangle box{b.x - x(), b.y - y(), width(), height()};
  addChild(std::make_shared<runtime::Shape>(std::make_shared<runtime::RectGraphic>(box, 0xFF0000, 0.0)));
}

}  // namespace game_engine::items
