/*
 * Reads the in-memory map; an absent key gives nullopt, distinct from a stored empty text.
 */
#include "runtime/services/MemoryPreferenceStore.h"

namespace runtime::services {

std::optional<std::string> MemoryPreferenceStore::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace runtime::services
