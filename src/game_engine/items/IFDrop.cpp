/*
 * Tests the item against its zones whenever the drag functionality reports a stop, then answers
 * that functionality's question about travelling back. Zones and droppers are parallel lists: the
 * same index in both belongs to one pair, so they must grow and shrink together. The _hit flag
 * carries the result from dropTest to returnVeto.
 */
#include "game_engine/items/IFDrop.h"

#include <algorithm>

#include "game_engine/items/IFDrag.h"
#include "game_engine/items/Item.h"

namespace game_engine::items {

RT_REGISTER(IFDrop, "game_engine.items")

using runtime::Value;

IFDrop::IFDrop(const Value& zones, std::optional<std::string> drop_mode) : _drop_mode(std::move(drop_mode)) {
  _type = TYPE;
  addZones(zones);
  cm->addTypes(Value(CB_TYPE_DROP));
}

void IFDrop::addZones(const Value& zones) {
  if (auto clip = zones.as<runtime::Clip>()) {
    addZone(clip);
  } else if (auto list = zones.asArray()) {
    // Recursion flattens nested lists, and addZone skips a clip that is already listed.
    for (const Value& entry : list->items) addZones(entry);
  }
}

void IFDrop::addZone(const runtime::ClipPtr& zone, std::optional<std::string> drop_mode) {
  if (!zone) return;
  auto listed = std::find(_zones.begin(), _zones.end(), zone);
  if (listed != _zones.end()) {
    if (drop_mode) _item_dropers[static_cast<std::size_t>(listed - _zones.begin())]->mode(std::move(drop_mode));
    return;
  }
  _zones.push_back(zone);
  // Zones given to the constructor get a dropper without an item, as none is attached yet; init
  // fills it in.
  _item_dropers.push_back(std::make_shared<ItemDropper>(zone, _item.lock(), drop_mode ? drop_mode : _drop_mode));
}

void IFDrop::removeZone(const runtime::ClipPtr& zone) {
  auto listed = std::find(_zones.begin(), _zones.end(), zone);
  if (listed == _zones.end()) return;
  _item_dropers.erase(_item_dropers.begin() + (listed - _zones.begin()));
  _zones.erase(listed);
}

void IFDrop::init() {
  auto item = _item.lock();
  for (const auto& dropper : _item_dropers) dropper->item(item);
  auto drag = std::dynamic_pointer_cast<IFDrag>(item ? item->getFuncByType(IFDrag::TYPE) : nullptr);
  if (!drag) return;
  drag->addCB(IFDrag::CB_TYPE_STOP, Value(runtime::fn(this, &IFDrop::dropTest)));
  drag->addCB(IFDrag::CB_TYPE_TO_REPOSITION, Value(runtime::fn(this, &IFDrop::returnVeto)));
}

// Every zone hit fires, in list order, while the functionality stays active: a drop callback
// that switches it off stops the remaining tests.
void IFDrop::dropTest() {
  _hit = false;
  for (std::size_t i = 0; i < _zones.size() && active; ++i) {
    // Local copies keep the pair alive if a drop callback removes this zone.
    runtime::ClipPtr zone = _zones[i];
    std::shared_ptr<ItemDropper> dropper = _item_dropers[i];
    if (!dropper->checkDrop()) continue;
    _hit = true;
    callBack(CB_TYPE_DROP, zone);
  }
}

// False keeps the item in place, which takes an active functionality, a hit and _reposition off.
bool IFDrop::returnVeto() { return !active || _reposition || !_hit; }

}  // namespace game_engine::items
