#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace runtime::services {

// The text of a preferences file: a JSON object of texts, read with the content files' limits
// (nesting depth, no duplicate keys) and a small size, since nothing but a few switches lives
// there. Anything else (a file grown huge, another kind of JSON) is refused whole.
class PreferencesText {
 public:
  // Far above what the game keeps (a few short keys).
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  // The keys and values; nothing, with `error` saying why, for a text that is not one.
  static std::optional<std::map<std::string, std::string>> parse(const std::string& text, std::string& error);
};

}  // namespace runtime::services
