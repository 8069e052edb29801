/*
 * Keeps preferences in memory and mirrors them to a JSON file. Construction loads the file into
 * the inherited map; after that, reads come from memory and each real change rewrites the whole
 * file. Failures to load or save are printed and never returned to the caller of set. The static
 * path helpers are separate: they build the file's location from a folder name, and confinedPath
 * also checks that it stays under the configuration folder.
 */
#include "runtime/native/services/FilePreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "runtime/native/output/UserDirectories.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/FileKind.h"
#include "runtime/services/PreferencesText.h"

namespace runtime::native::services {

namespace fs = std::filesystem;

FilePreferenceStore::FilePreferenceStore(std::string path) : path_(std::move(path)) { load(); }

namespace {

fs::path configurationFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // An empty variable counts as unset.
  return config && *config ? fs::path(config) : fs::path(output::UserDirectories::home()) / ".config";
}

// A relative path of plain names: no root, no "..", no backslash, nothing empty.
bool isPlainRelative(const std::string& folder) {
  if (folder.empty() || folder.front() == '/' || folder.find('\\') != std::string::npos) return false;
  for (const fs::path& part : fs::path(folder)) {
    // Compared part by part, so "a..b" passes while "a/../b" is refused.
    if (part == ".." || part == ".") return false;
  }
  return true;
}

// Whether the deepest part of `path` that exists (links followed) lies inside `base`.
bool staysInside(const fs::path& path, const fs::path& base) {
  std::error_code ec;
  // The weak form accepts a path whose last parts don't exist yet, as on a first run.
  fs::path real_base = fs::weakly_canonical(base, ec);
  if (ec) return false;
  fs::path real = fs::weakly_canonical(path, ec);
  if (ec) return false;
  // Compares whole path parts, not characters: "/u/.config-old" doesn't count as inside
  // "/u/.config", though the text begins the same.
  auto [in_base, in_real] = std::mismatch(real_base.begin(), real_base.end(), real.begin(), real.end());
  return in_base == real_base.end();
}

}  // namespace

std::string FilePreferenceStore::defaultPath(const std::string& folder) {
  return (configurationFolder() / folder / "preferences.json").string();
}

Result<std::string> FilePreferenceStore::confinedPath(const std::string& folder) {
  if (!isPlainRelative(folder))
    return Failure{"expected a folder inside the configuration folder (a relative path without '..'), found '" + folder + "'"};
  std::string path = defaultPath(folder);
  if (!staysInside(path, configurationFolder()))
    return Failure{"the folder '" + folder + "' leads outside the configuration folder " + configurationFolder().string()};
  return path;
}

void FilePreferenceStore::load() {
  if (!FileKind::exists(path_)) return;  // the first run
  Result<std::string> text = FileKind::readBounded(path_, runtime::services::PreferencesText::kMaxBytes);
  Result<std::map<std::string, std::string>> values =
      text ? runtime::services::PreferencesText::parse(*text) : Failure{text.reason()};
  if (!values) {
    Console::print("[Preferences] " + path_ + " is not a preferences file (" + values.reason() +
                   "): ignored, the defaults apply");
    return;
  }
  // Filled directly rather than through set, which would write the file back for each key.
  values_ = std::move(*values);
}

void FilePreferenceStore::set(const std::string& key, const std::string& value) {
  // Read before the base class stores the new value. A key not yet present differs from any value,
  // even an empty one, so its first setting is written.
  auto old = get(key);
  MemoryPreferenceStore::set(key, value);
  if (old == value) return;
  Result<void> written = write();
  // Writing is tried again at the next change even after a failure; only the message is held to
  // one.
  if (written || write_reported_) return;
  write_reported_ = true;
  Console::print("[Preferences] cannot keep the preferences in " + path_ + " (" + written.reason() +
                 "): they last for this run");
}

namespace {

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Result<void> FilePreferenceStore::write() const {
  std::error_code ec;
  fs::path target(path_);
  fs::create_directories(target.parent_path(), ec);
  if (ec) return Failure{ec.message()};
  // A name of its own: two runs writing at once never share a temporary, so a reader sees one
  // whole file or the other.
  std::string pattern = target.string() + ".XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return Failure{"the file cannot be written"};
  // mkstemp has put the real name in place of the X's by now.
  fs::path temporary = pattern;
  std::string text = nlohmann::json(values_).dump(1) + "\n";
  bool written = writeAll(fd, text);
  // mkstemp makes the file readable by its owner alone. The call stands before `written` in this
  // and the next line so that it runs even after a failure, and the descriptor is closed either
  // way.
  written = ::fchmod(fd, 0644) == 0 && written;
  written = ::close(fd) == 0 && written;
  if (!written) {
    fs::remove(temporary, ec);
    return Failure{"the file cannot be written"};
  }
  // Replaces the old file in one step; until then it is untouched.
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return Failure{"the file cannot be replaced"};
  }
  return {};
}

}  // namespace runtime::native::services
