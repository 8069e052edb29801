#pragma once

#include <string>

#include "runtime/services/MemoryPreferenceStore.h"

namespace runtime::web {

// The player's preferences in the page's localStorage, under "<namespace>/<key>". Where the
// browser refuses the storage (private windows, full or disabled storage) the values live for
// the visit only, after one console line saying so.
class LocalStoragePreferences : public services::MemoryPreferenceStore {
 public:
  explicit LocalStoragePreferences(std::string name_space) : namespace_(std::move(name_space)) {}

  std::optional<std::string> get(const std::string& key) const override;
  void set(const std::string& key, const std::string& value) override;

 private:
  std::string storageKey(const std::string& key) const { return namespace_ + "/" + key; }
  void refused(const std::string& why) const;

  std::string namespace_;
  mutable bool refused_ = false;
};

}  // namespace runtime::web
