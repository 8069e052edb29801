/*
 * Decides whether an item's rectangle counts as dropped in a zone, with one geometric rule per
 * mode.
 */
#include "game_engine/items/ItemDropper.h"

#include "game_engine/items/Item.h"

namespace game_engine::items {

using runtime::Rectangle;

namespace {
// The item's centre lies within the zone's width.
bool centreAcross(const Rectangle& i, const Rectangle& z) {
  // For an item 40 wide and a zone from 100 to 300, x may run from 80 to 280, which puts the
  // centre between 100 and 300.
  return z.x - i.width / 2 <= i.x && i.x + i.width <= z.x + z.width + i.width / 2;
}
// The item's vertical centre lies at or above the zone's bottom.
bool centreAboveBottom(const Rectangle& i, const Rectangle& z) { return i.y + i.height <= z.y + z.height + i.height / 2; }
}  // namespace

ItemDropper::ItemDropper(runtime::ClipPtr zone, const std::shared_ptr<Item>& item, std::optional<std::string> mode)
    : _item(item), _drop_zone(std::move(zone)), _mode(std::move(mode)) {}

bool ItemDropper::checkDrop() {
  auto item = _item.lock();
  if (!item || !_drop_zone) return false;
  if (!_mode) _mode = _default_drop_mode;
  const runtime::DisplayObject* space = item->parent();
  Rectangle i = item->getRect(space);
  Rectangle z = _drop_zone->getRect(space);
  // Here the item's bottom edge need only reach the zone's top, while the next mode needs its
  // middle there: with height 20 and a zone top at 50, y starts at 30 or at 40.
  if (*_mode == DROP_FROM_ABOVE) return centreAcross(i, z) && z.y <= i.y + i.height && centreAboveBottom(i, z);
  if (*_mode == DROP_MIDDLE_IN) return centreAcross(i, z) && z.y <= i.y + i.height / 2 && centreAboveBottom(i, z);
  if (*_mode == DROP_TOUCH) {
    return z.x - i.width <= i.x && i.x <= z.x + z.width && z.y <= i.y + i.height && i.y <= z.y + z.height;
  }
  return false;
}

}  // namespace game_engine::items
