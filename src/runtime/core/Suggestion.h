#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runtime {

// The "did you mean" of a misspelt name: the known name nearest to it, when it is near enough
// to be a slip (a few letters changed, added, dropped or swapped) rather than another name.
class Suggestion {
 public:
  static std::optional<std::string> nearest(const std::string& name, const std::vector<std::string>& known);
  // " (did you mean 'x'?)" or "".
  static std::string didYouMean(const std::string& name, const std::vector<std::string>& known);
  // Edits (insert, delete, replace, swap of neighbours) that turn one into the other.
  static std::size_t distance(const std::string& a, const std::string& b);
};

}  // namespace runtime
