/*
 * Base behaviour for an item's functionalities: attachment, the active flag and forwarding to the
 * callback manager. Subclasses extend activate and deActivate, which reload pairs around a change.
 */
#include "game_engine/items/ItemFunctionality.h"

#include "game_engine/items/Item.h"

namespace game_engine::items {

RT_REGISTER(ItemFunctionality, "game_engine.items")

ItemFunctionality::ItemFunctionality() : cm(std::make_shared<callback::CallBackManager>()) {}

void ItemFunctionality::item(const std::shared_ptr<Item>& value) {
  if (!value) {
    // Switching off comes before clear, since a subclass may need its saved state to restore the
    // display.
    deActivate();
    clear();
    return;
  }
  // An item that lists another functionality, or none, under this type is ignored.
  if (value->getFuncByType(_type).get() != this) return;
  _item = value;
  init();
}

void ItemFunctionality::activate() { active = true; }

void ItemFunctionality::deActivate() { active = false; }

void ItemFunctionality::reload(const runtime::FunctionPtr& operation) {
  bool was_active = active;
  if (was_active) deActivate();
  if (operation) operation->call();
  if (was_active) activate();
}

void ItemFunctionality::addCB(const std::string& type, const runtime::Value& func, const runtime::Value&, bool) {
  cm->addCB(type, func);
}

void ItemFunctionality::removeCB(const std::string& type, const runtime::Value& func) { cm->removeCB(type, func); }

runtime::Value ItemFunctionality::itemValue() const { return runtime::Value(_item.lock()); }

}  // namespace game_engine::items
