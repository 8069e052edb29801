#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/output/SaveResult.h"

namespace runtime::native::output {

// Writes a whole file or nothing: the bytes go to a hidden temporary file in the same folder,
// are flushed to disk, and only then get their name. A failure removes the temporary file.
class SafeFileWriter {
 public:
  // Writes `name` in `folder` (made when missing). An existing file is never replaced: the
  // first free name of "name.ext", "name (2).ext", "name (3).ext" ... is taken.
  static runtime::output::SaveResult writeNew(const std::string& folder, const std::string& name,
                                              const std::vector<std::uint8_t>& bytes);
  // Writes `path`, replacing a file that is there (for a path the player chose and confirmed).
  static runtime::output::SaveResult replace(const std::string& path, const std::vector<std::uint8_t>& bytes);

  // How many numbered names are tried before giving up.
  static constexpr int kMaxNumber = 9999;
};

}  // namespace runtime::native::output
