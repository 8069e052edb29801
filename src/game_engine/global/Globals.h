#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "runtime/core/Value.h"

namespace game_engine::info {
class GameInfo;
class PlatformInfo;
}  // namespace game_engine::info

namespace game_engine::log {
class Logger;
}

namespace game_engine::global {

// The process-wide registry of named objects. A name can be locked when it is written, after
// which it can never be written again. Refused writes change nothing and print nothing.
// Only null or nothing counts as empty: a stored 0 or false is present.
class Globals {
 public:
  static inline const std::string GAME_INFO = "GAME_INFO";
  static inline const std::string PLATFORM_INFO = "PLATFORM_INFO";
  static inline const std::string LOGGER = "LOGGER";

  Globals() = delete;

  // Stores `object` under `name` when the name is not locked, when `overwrite` is set or the
  // name holds nothing, and when the object fits a reserved name (only a GameInfo under
  // GAME_INFO, only a PlatformInfo under PLATFORM_INFO: a ReservedRecord of that key). With `lock` the name is locked after
  // storing. True when stored.
  static bool addObject(const runtime::Value& object, const std::string& name, bool overwrite = false,
                        bool lock = false);
  // The stored value, undefined when there is none.
  static runtime::Value getObject(const std::string& name);

  // Typed reads of the engine's keys. The registry sits below the records it holds and names
  // their classes only: each read is made where the caller includes the record's header.
  template <class Record = info::GameInfo>
  static std::shared_ptr<Record> getInfo() {
    return getObject(GAME_INFO).as<Record>();
  }
  template <class Record = info::PlatformInfo>
  static std::shared_ptr<Record> getPlatform() {
    return getObject(PLATFORM_INFO).as<Record>();
  }
  template <class Record = log::Logger>
  static std::shared_ptr<Record> getLogger() {
    return getObject(LOGGER).as<Record>();
  }

  static bool isLocked(const std::string& name) { return locked.count(name) != 0; }

  // Empties the registry and its locks: every test starts a run of its own.
  static void reset();

  static inline std::map<std::string, runtime::Value> list;

 private:
  static bool fitsReservedName(const runtime::Value& object, const std::string& name);
  static bool holdsSomething(const std::string& name);

  static inline std::set<std::string> locked;
};

}  // namespace game_engine::global
