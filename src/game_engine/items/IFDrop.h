#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_engine/items/ItemDropper.h"
#include "game_engine/items/ItemFunctionality.h"

namespace game_engine::items {

// Watches the drag functionality of the same item: at every release it tests the item against
// its drop zones, reports each zone hit and, unless told to `reposition`, keeps the item
// where it was let go in a zone. It links to the drag functionality when attached, so the
// drag functionality must be added first.
class IFDrop : public ItemFunctionality {
  RT_OBJECT(IFDrop, ItemFunctionality)

  static inline const std::string TYPE = "drop";
  static inline const std::string CB_TYPE_DROP = "CB_TYPE_DROP";

  // `zones`: a clip or any nesting of lists of clips; other values are skipped.
  explicit IFDrop(const runtime::Value& zones = runtime::Value::null(), std::optional<std::string> drop_mode = std::nullopt);

  bool reposition() const { return _reposition; }
  void reposition(bool v) { _reposition = v; }
  // A new zone is appended with its own dropper; for a listed zone only a given mode changes.
  void addZone(const runtime::ClipPtr& zone, std::optional<std::string> drop_mode = std::nullopt);
  void removeZone(const runtime::ClipPtr& zone);

  const std::vector<runtime::ClipPtr>& zones() const { return _zones; }
  const std::vector<std::shared_ptr<ItemDropper>>& droppers() const { return _item_dropers; }
  // Whether the last release hit at least one zone.
  bool hit() const { return _hit; }

  // Bound on the drag functionality's lists.
  void dropTest();
  bool returnVeto();

 protected:
  void init() override;

 private:
  void addZones(const runtime::Value& zones);

  std::vector<runtime::ClipPtr> _zones;
  std::vector<std::shared_ptr<ItemDropper>> _item_dropers;
  bool _hit = false;
  bool _reposition = false;
  std::optional<std::string> _drop_mode;
};

using IFDropPtr = std::shared_ptr<IFDrop>;

}  // namespace game_engine::items
