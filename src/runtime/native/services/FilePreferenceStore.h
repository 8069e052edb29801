#pragma once

#include <optional>
#include <string>

#include "runtime/core/Result.h"
#include "runtime/services/MemoryPreferenceStore.h"

namespace runtime::native::services {

// Preferences in a small JSON file (an object of texts), read once at the start (only a regular
// file, at most PreferencesText::kMaxBytes) and written whole at every change through a
// temporary file of a unique name, so a crash or a second run never leaves half a file. A
// missing file is a first run; a broken one is ignored, and an unwritable place is reported,
// each with one console line for the run; the preferences then live in memory.
class FilePreferenceStore : public runtime::services::MemoryPreferenceStore {
 public:
  explicit FilePreferenceStore(std::string path);
  void set(const std::string& key, const std::string& value) override;
  const std::string& path() const { return path_; }
  // $XDG_CONFIG_HOME (default ~/.config) / `folder` / preferences.json
  static std::string defaultPath(const std::string& folder);
  // The same, only for a folder that stays inside the configuration folder (a relative path
  // without "..", and no link out of it), or why not.
  static Result<std::string> confinedPath(const std::string& folder);

 private:
  void load();
  Result<void> write() const;

  std::string path_;
  bool write_reported_ = false;
};

}  // namespace runtime::native::services
