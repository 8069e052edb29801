/*
 * Composes the full message once for what(), and keeps its parts for callers that want them
 * separately.
 */
#include "runtime/content/ContentError.h"

namespace runtime {

// The base class is initialised first, so compose reads the strings before they are moved into the
// members.
ContentError::ContentError(std::string file, int line, int column, std::string path, std::string message)
    : std::runtime_error(compose(file, line, column, path, message)),
      file_(std::move(file)),
      line_(line),
      column_(column),
      path_(std::move(path)),
      message_(std::move(message)) {}

std::string ContentError::compose(const std::string& file, int line, int column, const std::string& path,
                                  const std::string& message) {
  std::string text = file;
  if (line > 0) {
    text += ":" + std::to_string(line);
    if (column > 0) text += ":" + std::to_string(column);
  }
  text += ": ";
  if (!path.empty()) text += path + ": ";
  return text + message;
}

}  // namespace runtime
