#pragma once

#include <cstdint>
#include <string>

namespace runtime {

// Where the running game was loaded from: the file:// address of its content library, or the
// address given with --host-url when the game is hosted elsewhere (a page gives its own address).
class LoaderInfo {
 public:
  static const std::string& url();
  static void setUrl(std::string url);
  // The file:// address of a local path (made absolute, unsafe characters escaped).
  static std::string fileUrl(const std::string& path);

  // How much of the game's content has arrived, in bytes; 0 and 0 when nothing is known.
  // The desktop and headless programs read their content before the document starts, so
  // both counts are its size; a page counts its pack and then the files still arriving.
  // Tests set them to play a slow download.
  static uint64_t bytesLoaded();
  static uint64_t bytesTotal();
  static void setBytes(uint64_t loaded, uint64_t total);
};

}  // namespace runtime
