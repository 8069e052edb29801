/*
 * Turns a JSON path into a line and column from two tables filled once at construction, value
 * offsets by path and the offset of each line's start, so that a lookup scans at most one line.
 */
#include "runtime/json/JsonPlaces.h"

#include <algorithm>

#include "runtime/json/JsonLocator.h"

namespace runtime {

JsonPlaces::JsonPlaces(const std::string& text) : offsets_(JsonLocator::everyValue(text)) {
  line_starts_.push_back(0);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') line_starts_.push_back(i + 1);
}

std::optional<std::pair<int, int>> JsonPlaces::find(const std::string& text, const std::string& path) const {
  auto it = offsets_.find(path);
  if (it == offsets_.end()) return std::nullopt;
  size_t offset = static_cast<size_t>(it->second);
  // The first line start past the offset: with starts 0 and 10, offset 10 gives index 2, the
  // 1-based line. The leading 0 keeps line - 1 valid.
  auto line = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  // Characters from the line's start, as JsonLocator::lineColumn counts them.
  int column = 1;
  for (size_t i = *(line - 1); i < offset && i < text.size(); ++i)
    if (JsonLocator::startsCharacter(text[i])) ++column;
  return std::make_pair(static_cast<int>(line - line_starts_.begin()), column);
}

}  // namespace runtime
