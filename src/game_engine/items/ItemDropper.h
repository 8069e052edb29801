#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/display/Clip.h"

namespace game_engine::items {

class Item;

// Tests one item against one drop zone. Both rectangles (without strokes) are taken in the
// coordinates of the item's parent; every comparison includes equality.
class ItemDropper {
 public:
  static inline const std::string DROP_FROM_ABOVE = "DROP_FROM_ABOVE";
  static inline const std::string DROP_MIDDLE_IN = "DROP_MIDDLE_IN";
  static inline const std::string DROP_TOUCH = "DROP_TOUCH";

  ItemDropper(runtime::ClipPtr zone, const std::shared_ptr<Item>& item, std::optional<std::string> mode);

  // Whether the item lies in the zone by the mode's rule; an unknown mode never hits and no
  // mode is DROP_MIDDLE_IN (which then stays the mode).
  bool checkDrop();

  const std::optional<std::string>& mode() const { return _mode; }
  void mode(std::optional<std::string> m) { _mode = std::move(m); }
  std::shared_ptr<Item> item() const { return _item.lock(); }
  void item(const std::shared_ptr<Item>& i) { _item = i; }
  const runtime::ClipPtr& drop_zone() const { return _drop_zone; }
  void drop_zone(runtime::ClipPtr zone) { _drop_zone = std::move(zone); }

 private:
  std::weak_ptr<Item> _item;
  runtime::ClipPtr _drop_zone;
  std::optional<std::string> _mode;
  std::string _default_drop_mode = DROP_MIDDLE_IN;
};

}  // namespace game_engine::items
