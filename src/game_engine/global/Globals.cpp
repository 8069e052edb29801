/*
 * Keeps a process-wide map of named values beside a set of locked names. A write passes three
 * checks in turn before it touches either, so a refusal leaves both as they were. The typed
 * getters look up a fixed name and cast the result.
 */
#include "game_engine/global/Globals.h"

#include "game_engine/info/GameInfo.h"
#include "game_engine/info/PlatformInfo.h"
#include "game_engine/log/Logger.h"

namespace game_engine::global {

bool Globals::addObject(const runtime::Value& object, const std::string& name, bool overwrite, bool lock) {
  // The lock is tested first, so even overwrite cannot replace a locked name.
  if (isLocked(name)) return false;
  // A stored null leaves the name free: a later write needs no overwrite unless the name was
  // locked.
  if (!overwrite && holdsSomething(name)) return false;
  if (!fitsReservedName(object, name)) return false;
  list[name] = object;
  if (lock) locked.insert(name);
  return true;
}

runtime::Value Globals::getObject(const std::string& name) {
  // Looking up with find avoids adding an empty entry for an unknown name.
  auto it = list.find(name);
  return it == list.end() ? runtime::Value() : it->second;
}

std::shared_ptr<info::GameInfo> Globals::getInfo() { return getObject(GAME_INFO).as<info::GameInfo>(); }
std::shared_ptr<info::PlatformInfo> Globals::getPlatform() { return getObject(PLATFORM_INFO).as<info::PlatformInfo>(); }
std::shared_ptr<log::Logger> Globals::getLogger() { return getObject(LOGGER).as<log::Logger>(); }

void Globals::reset() {
  list.clear();
  locked.clear();
}

bool Globals::fitsReservedName(const runtime::Value& object, const std::string& name) {
  if (name == GAME_INFO) return object.as<info::GameInfo>() != nullptr;
  if (name == PLATFORM_INFO) return object.as<info::PlatformInfo>() != nullptr;
  return true;
}

bool Globals::holdsSomething(const std::string& name) { return !getObject(name).isNullish(); }

}  // namespace game_engine::global
