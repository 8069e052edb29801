#include "runtime/native/services/FilePreferenceStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/native/output/UserDirectories.h"
#include "runtime/platform/Console.h"

namespace runtime::native::services {

namespace fs = std::filesystem;

FilePreferenceStore::FilePreferenceStore(std::string path) : path_(std::move(path)) { load(); }

std::string FilePreferenceStore::defaultPath(const std::string& folder) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path base = config && *config ? fs::path(config) : fs::path(output::UserDirectories::home()) / ".config";
  return (base / folder / "preferences.json").string();
}

void FilePreferenceStore::load() {
  std::ifstream in(path_);
  if (!in) return;  // the first run
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
  if (!parsed.is_object()) {
    Console::print("[Preferences] " + path_ + " is not a preferences file: ignored, the defaults apply");
    return;
  }
  for (const auto& [key, value] : parsed.items())
    if (value.is_string()) values_[key] = value.get<std::string>();
}

void FilePreferenceStore::set(const std::string& key, const std::string& value) {
  auto old = get(key);
  MemoryPreferenceStore::set(key, value);
  if (old == value) return;
  std::string error;
  if (write(error) || write_reported_) return;
  write_reported_ = true;
  Console::print("[Preferences] cannot keep the preferences in " + path_ + " (" + error + "): they last for this run");
}

bool FilePreferenceStore::write(std::string& error) const {
  std::error_code ec;
  fs::path target(path_);
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  fs::path temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << nlohmann::json(values_).dump(1) << "\n";
    out.flush();
    if (!out) {
      error = "the file cannot be written";
      return false;
    }
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    error = "the file cannot be replaced";
    return false;
  }
  return true;
}

}  // namespace runtime::native::services
