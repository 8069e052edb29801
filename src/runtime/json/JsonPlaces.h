#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace runtime {

// The line and column of every value of a parsed JSON text by its path (as JsonLocator names and
// places them), from one walk of the text: a text asked for many places (a library with hundreds
// of placements whose art is still arriving) would otherwise be walked from its start for each.
class JsonPlaces {
 public:
  explicit JsonPlaces(const std::string& text);
  // 1-based line and column of the value at `path` in `text` (the text the places were found in);
  // nullopt where it has no such value.
  std::optional<std::pair<int, int>> find(const std::string& text, const std::string& path) const;

 private:
  std::map<std::string, int> offsets_;
  std::vector<size_t> line_starts_;
};

}  // namespace runtime
