#include "runtime/art/ArtError.h"

namespace runtime {

namespace {

std::string describe(const std::string& file, int line, int column, const std::string& message) {
  std::string where = file;
  if (line > 0) where += ":" + std::to_string(line);
  if (line > 0 && column > 0) where += ":" + std::to_string(column);
  return where + ": " + message;
}

}  // namespace

// The base is initialised first, so describe() reads the strings before they are moved into the
// members.
ArtError::ArtError(std::string file, int line, int column, std::string message)
    : std::runtime_error(describe(file, line, column, message)),
      file_(std::move(file)),
      line_(line),
      column_(column),
      message_(std::move(message)) {}

}  // namespace runtime
