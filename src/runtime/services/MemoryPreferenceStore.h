#pragma once

#include <map>

#include "runtime/services/PreferenceStore.h"

namespace runtime::services {

// Preferences kept for the run only: tests, and runs with nowhere to keep them.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  std::optional<std::string> get(const std::string& key) const override;
  void set(const std::string& key, const std::string& value) override { values_[key] = value; }

 protected:
  std::map<std::string, std::string> values_;
};

}  // namespace runtime::services
