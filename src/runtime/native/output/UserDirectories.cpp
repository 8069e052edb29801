/*
 * Finds the folder for the player's pictures from the environment and the desktop's user-dirs.dirs
 * file. pictures reads the file and hands its text to picturesFromConfig, which needs no file
 * access of its own. Without a usable entry the answer is Pictures under the home folder.
 */
#include "runtime/native/output/UserDirectories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace runtime::native::output {

namespace {

std::string unquoted(std::string value) {
  // Outer quotes go first, while an escaped quote inside can still be told apart by its backslash.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) ++i;  // the file escapes quotes and backslashes
    out.push_back(value[i]);
  }
  return out;
}

}  // namespace

std::string UserDirectories::home() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  // The passwd record is storage owned by the C library, so the path is copied into the returned
  // string at once.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

std::string UserDirectories::picturesFromConfig(const std::string& text, const std::string& home) {
  std::istringstream lines(text);
  std::string line;
  std::string found;
  while (std::getline(lines, line)) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.compare(start, key.size(), key) != 0) continue;
    std::string value = unquoted(line.substr(start + key.size()));
    // With home "/home/u", "$HOME/Art" becomes "/home/u" + "/Art".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    else if (value.empty() || value[0] != '/') continue;
    // The last usable entry wins; a later relative one is skipped and leaves the earlier one
    // standing.
    found = value;
  }
  return found;
}

std::string UserDirectories::pictures() {
  std::string home = UserDirectories::home();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME counts as unset.
  std::string configDir = (config && *config == '/') ? config : home + "/.config";
  std::ifstream in(configDir + "/user-dirs.dirs");
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    std::string dir = picturesFromConfig(text.str(), home);
    // The desktop points an unused entry at the home folder itself; pictures do not go there.
    if (!dir.empty() && dir != home && dir != home + "/") return dir;
  }
  return home + "/Pictures";
}

}  // namespace runtime::native::output
