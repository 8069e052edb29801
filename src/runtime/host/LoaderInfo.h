#pragma once

#include <string>

namespace runtime {

// Where the running game was loaded from: the file:// address of its content library, or the
// address given with --host-url when the game is hosted elsewhere.
class LoaderInfo {
 public:
  static const std::string& url();
  static void setUrl(std::string url);
  // The file:// address of a local path (made absolute, unsafe characters escaped).
  static std::string fileUrl(const std::string& path);
};

}  // namespace runtime
