#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace runtime {

// The line and column of every value of a parsed JSON text by its path (as JsonLocator names and
// places them), from one walk of the text: a text asked for many places (a library with hundreds
// of placements whose art is still arriving) would otherwise be walked from its start for each.
class JsonPlaces {
 public:
  explicit JsonPlaces(const std::string& text);
  // 1-based line and column of the value at `path`; nullopt where the text has no such value.
  std::optional<std::pair<int, int>> find(const std::string& path) const;

 private:
  std::unordered_map<std::string, std::pair<int, int>> places_;
};

}  // namespace runtime
