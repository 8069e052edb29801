#pragma once

#include <cstddef>
#include <string>

#include "runtime/core/Result.h"

namespace runtime {

// What lies at a path, for messages about files that must be plain files: reading a FIFO blocks,
// a device may never end, a directory holds no bytes.
class FileKind {
 public:
  // "a directory", "a FIFO", "a device", "a socket"; empty for a regular file (a link followed)
  // or for nothing there.
  static std::string nonRegular(const std::string& path);
  // Whether something (of any kind) is there.
  static bool exists(const std::string& path);
  // The whole of a regular file of at most `max_bytes`, or why not ("is a FIFO, not a file", "is
  // larger than N bytes", "cannot be opened").
  static Result<std::string> readBounded(const std::string& path, std::size_t max_bytes);
};

}  // namespace runtime
