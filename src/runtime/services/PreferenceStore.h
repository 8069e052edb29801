#pragma once

#include <optional>
#include <string>

namespace runtime::services {

// The player's choices that outlive a run (the music and sound switches), as texts by key. A
// store that cannot read or write its place says so once on the console and goes on in
// memory: a preference is never worth a failed game.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  virtual void set(const std::string& key, const std::string& value) = 0;
};

}  // namespace runtime::services
