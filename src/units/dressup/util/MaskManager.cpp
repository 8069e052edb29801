/*
 * Keeps one record per mask name, pairing each clip with the mask node that will cut it.
 * Registering builds the pairs and takes the authored mask off the display; switching on puts the
 * nodes back and assigns them, and switching off undoes both. The active flag of the record makes
 * a repeated switch to the same state do nothing.
 */
#include "units/dressup/util/MaskManager.h"

#include <stdexcept>

#include "runtime/core/Array.h"
#include "runtime/core/Class.h"

namespace units::dressup::util {

bool MaskManager::registerMask(const runtime::DisplayObjectPtr& mask, const runtime::Value& clips) {
  std::vector<runtime::DisplayObjectPtr> list;
  collectClips(clips, list);
  return registerMask(mask, list);
}

bool MaskManager::registerMask(const runtime::DisplayObjectPtr& mask,
                               const std::vector<runtime::DisplayObjectPtr>& clips) {
  if (!mask || _mask_col.count(mask->name()) != 0) return false;
  MaskRecord record;
  if (auto* parent = mask->parent()) {
    // The parent has to be noted before the loop, because takeOffDisplay removes the mask from it.
    record.parent = std::static_pointer_cast<runtime::DisplayContainer>(parent->shared_from_this());
  }
  for (const auto& clip : clips) {
    if (!clip) continue;
    // The first usable clip gets the authored mask: for null, A, B that is A, and B gets a copy.
    // With no usable clip an empty record is stored and the mask stays where it is.
    if (record.msk_arr.empty()) {
      record.msk_arr.push_back({clip, mask});
      takeOffDisplay(mask);
    } else if (auto copy = copyOf(*mask)) {
      // A clip for which no copy can be made is left out of the record and stays uncut.
      record.msk_arr.push_back({clip, copy});
    }
  }
  _mask_col.emplace(mask->name(), std::move(record));
  return true;
}

bool MaskManager::getMskStatus(const runtime::DisplayObjectPtr& mask) const { return recordOf(mask).active; }

void MaskManager::setMskStatus(const runtime::DisplayObjectPtr& mask, bool on) {
  MaskRecord& record = recordOf(mask);
  if (record.active == on) return;
  if (on) switchOn(record);
  else switchOff(record);
}

void MaskManager::shiftMskStatus(const runtime::DisplayObjectPtr& mask) { setMskStatus(mask, !getMskStatus(mask)); }

const MaskManager::MaskRecord* MaskManager::record(const std::string& mask_name) const {
  auto it = _mask_col.find(mask_name);
  return it == _mask_col.end() ? nullptr : &it->second;
}

MaskManager::MaskRecord& MaskManager::recordOf(const runtime::DisplayObjectPtr& mask) {
  // Dropping const is sound here, since this overload runs on a non-const manager, whose records
  // are not const.
  return const_cast<MaskRecord&>(static_cast<const MaskManager&>(*this).recordOf(mask));
}

const MaskManager::MaskRecord& MaskManager::recordOf(const runtime::DisplayObjectPtr& mask) const {
  const MaskRecord* found = mask ? record(mask->name()) : nullptr;
  if (!found) throw std::runtime_error("[MaskManager] " + runtime::Value(mask).toString() + " is not registered");
  return *found;
}

void MaskManager::collectClips(const runtime::Value& clips, std::vector<runtime::DisplayObjectPtr>& out) {
  if (auto list = clips.asArray()) {
    // Nested lists are flattened in order, and that order decides which clip gets the authored
    // mask.
    for (const auto& entry : list->items) collectClips(entry, out);
  } else if (auto node = clips.as<runtime::DisplayObject>()) {
    out.push_back(node);
  }
}

runtime::DisplayObjectPtr MaskManager::copyOf(const runtime::DisplayObject& mask) {
  auto copy = std::dynamic_pointer_cast<runtime::DisplayObject>(mask.getClass().create());
  if (!copy) return nullptr;
  // A new instance does not share the placement of the authored mask, so it is copied. The copy
  // joins the display later, in switchOn.
  copy->setPosition(mask.x(), mask.y());
  copy->setScaleX(mask.scaleX());
  copy->setScaleY(mask.scaleY());
  copy->setRotation(mask.rotation());
  // A mask is never seen; a copy takes the pointer no more than the authored mask does.
  auto authored = dynamic_cast<const runtime::DisplayContainer*>(&mask);
  auto copied = std::dynamic_pointer_cast<runtime::DisplayContainer>(copy);
  if (authored && copied) {
    copied->setMouseEnabled(authored->mouseEnabled());
    copied->setMouseChildren(authored->mouseChildren());
  }
  return copy;
}

void MaskManager::switchOn(MaskRecord& record) {
  auto parent = record.parent.lock();
  for (const auto& pair : record.msk_arr) {
    // The clip may still wear the mask of another record; that node is taken off the display
    // before it is replaced.
    takeOffDisplay(pair.item->mask());
    // If the parent no longer exists, the mask is assigned without being put on the display.
    if (parent) parent->addChild(pair.msk);
    pair.item->setMask(pair.msk);
  }
  record.active = true;
}

void MaskManager::switchOff(MaskRecord& record) {
  for (const auto& pair : record.msk_arr) {
    // Another record may have taken over the clip: with mask A switched on, then B, switching A
    // off leaves B in place.
    if (pair.item->mask() != pair.msk) continue;
    pair.item->setMask(nullptr);
    takeOffDisplay(pair.msk);
  }
  record.active = false;
}

void MaskManager::takeOffDisplay(const runtime::DisplayObjectPtr& node) {
  if (node && node->parent()) node->parent()->removeChild(node.get());
}

}  // namespace units::dressup::util
