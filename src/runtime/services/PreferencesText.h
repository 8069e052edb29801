#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "runtime/core/Result.h"

namespace runtime::services {

// The text of a preferences file: a JSON object of texts, read with the content files' limits
// (nesting depth, no duplicate keys) and a small size, since nothing but a few switches lives
// there. Anything else (a file grown huge, another kind of JSON) is refused whole.
class PreferencesText {
 public:
  // Far above what the game keeps (a few short keys).
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  // The keys and values, or why the text is not one.
  static Result<std::map<std::string, std::string>> parse(const std::string& text);
};

}  // namespace runtime::services
