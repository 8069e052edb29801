#pragma once

#include <string>

namespace runtime::output {

// File names that come from the game or from content, made safe to create in a folder.
class SafeFileName {
 public:
  static constexpr std::size_t kMaxBytes = 255;

  // Keeps only the last path component (after "/" or "\"), drops control characters,
  // leading dots and spaces and trailing spaces and dots of the stem, and limits the
  // length to kMaxBytes without cutting a UTF-8 character or the extension. A name left
  // empty becomes `fallback` with the proposed extension.
  static std::string reduce(const std::string& proposed, const std::string& fallback = "picture");
  // "name.jpg", 2 -> "name (2).jpg"; a name without extension gets the number at its end.
  static std::string numbered(const std::string& name, int n);
  // The extension with its dot ("" when there is none); a leading dot does not start one.
  static std::string extension(const std::string& name);
};

}  // namespace runtime::output
