#pragma once

#include <string>

#include "runtime/core/Array.h"

namespace game_engine::util {

// A global scratch store: records of named value lists, keyed by random identifiers.
class Memory {
 public:
  static constexpr int ID_SIZE = 20;

  // A fresh identifier with an empty record (`register` in the engine's vocabulary).
  static std::string registerId();
  // Appends to the list under `name` (made, or with `reset` replaced, as needed); returns it.
  static runtime::ArrayPtr storeValue(const std::string& id, const std::string& name, const runtime::Value& value,
                                      bool reset = false);
  // A negative `pos` means the last value; null when there is no such record, list or position.
  static runtime::Value getValue(const std::string& id, const std::string& name, int pos = -1);
  static runtime::ArrayPtr getArray(const std::string& id, const std::string& name);
  // With a name and pos >= 0: that value; with a name: the list; without: the whole record.
  static void clear(const std::string& id, const std::string& name = "", int pos = -1);
  static bool hasRecord(const std::string& id);
};

}  // namespace game_engine::util
