#pragma once

#include <string>

namespace runtime::native::output {

// The player's own folders, as the desktop names them.
class UserDirectories {
 public:
  // XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else ~/Pictures.
  static std::string pictures();
  // Reads the pictures entry from the text of a user-dirs.dirs file; empty when absent.
  // Only "$HOME/..." and absolute paths are understood, as the desktop writes them.
  static std::string picturesFromConfig(const std::string& text, const std::string& home);
  static std::string home();
};

}  // namespace runtime::native::output
