/*
 * Reads and writes preferences in the browser's storage, with the base class's memory as the
 * fallback. The first error sets refused_, after which the storage is not tried again.
 */
#include "runtime/web/browser/LocalStoragePreferences.h"

#include <cstdlib>

#include "runtime/platform/Console.h"
#include "runtime/web/browser/PageCalls.h"

namespace runtime::web {

void LocalStoragePreferences::refused(const std::string& why) const {
  if (refused_) return;
  refused_ = true;
  Console::print("[Preferences] The browser keeps no preferences (" + why + "): they last for this visit only");
}

std::optional<std::string> LocalStoragePreferences::get(const std::string& key) const {
  if (!refused_) {
    char* error = nullptr;
    char* value = dressup_page_storage_get(storageKey(key).c_str(), &error);
    if (error) {
      refused(error);
      std::free(error);
    } else if (value) {
      std::string text = value;
      std::free(value);
      return text;
    } else {
      // A key absent from working storage is simply absent; the copy in memory is not consulted.
      return std::nullopt;
    }
  }
  return MemoryPreferenceStore::get(key);
}

void LocalStoragePreferences::set(const std::string& key, const std::string& value) {
  // Memory is written first, so that values set before a refusal can still be read after it.
  MemoryPreferenceStore::set(key, value);
  if (refused_) return;
  char* error = nullptr;
  dressup_page_storage_set(storageKey(key).c_str(), value.c_str(), &error);
  if (error) {
    refused(error);
    std::free(error);
  }
}

}  // namespace runtime::web
