/*
 * Keeps named values in one static map with a set of locked names beside it; addObject() passes
 * all three of its checks before it changes either.
 */
#include "game_engine/global/Globals.h"

#include "game_engine/global/ReservedRecord.h"
#include "runtime/core/Object.h"

namespace game_engine::global {

bool Globals::addObject(const runtime::Value& object, const std::string& name, bool overwrite, bool lock) {
  // Tested before anything else, so even overwrite cannot replace a locked name.
  if (isLocked(name)) return false;
  if (!overwrite && holdsSomething(name)) return false;
  if (!fitsReservedName(object, name)) return false;
  list[name] = object;
  if (lock) locked.insert(name);
  return true;
}

runtime::Value Globals::getObject(const std::string& name) {
  auto it = list.find(name);
  return it == list.end() ? runtime::Value() : it->second;
}

void Globals::reset() {
  list.clear();
  locked.clear();
}

bool Globals::fitsReservedName(const runtime::Value& object, const std::string& name) {
  if (name != GAME_INFO && name != PLATFORM_INFO) return true;
  auto record = object.as<ReservedRecord>();
  // A record whose reservedKey() is PLATFORM_INFO is refused under GAME_INFO, as is a value that
  // yields no record.
  return record && record->reservedKey() == name;
}

bool Globals::holdsSomething(const std::string& name) { return !getObject(name).isNullish(); }

}  // namespace game_engine::global
