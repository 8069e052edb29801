#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_engine/entity/Entity.h"
#include "game_engine/items/ItemFunctionality.h"

namespace game_engine::items {

// An entity that carries functionalities, at most one of each kind, in the order their kinds
// were first added. It rests on frame 1 until a functionality moves it.
class Item : public entity::Entity {
  RT_OBJECT(Item, entity::Entity)

  static void describe(runtime::ClassBuilder<Item>& b);

  Item() = default;
  void construct() override;

  // The functionality of that kind, or null.
  ItemFunctionalityPtr getFuncByType(const std::string& kind) const;
  // Takes the place of a functionality of the same kind (which is switched off and no longer
  // listed) or is appended; attached at once and, when `active`, activated at creation (at
  // once when the item is already created).
  void addFunctionality(const ItemFunctionalityPtr& func, bool active = true);
  void activateFunctionality(const std::string& kind);
  void deActivateFunctionality(const std::string& kind);
  void activateAllFunctionalities();
  void deActivateAllFunctionalities();
  // An invisible rectangle over the item's whole box, on top of its children, so that the
  // gaps between its drawn parts answer the pointer too.
  void applyBoundingBox();

  const std::vector<ItemFunctionalityPtr>& functionalities() const { return _functionalities; }

  // Editor-set: give the item its hit rectangle at creation.
  bool bounding_box = false;

 protected:
  void create() override;
  // Runs at creation, after the hit rectangle.
  virtual void init() {}

 private:
  void retire(const ItemFunctionalityPtr& replaced);

  std::vector<ItemFunctionalityPtr> _functionalities;
};

using ItemPtr = std::shared_ptr<Item>;

}  // namespace game_engine::items
