#include "runtime/json/JsonPlaces.h"

#include "runtime/json/JsonLocator.h"

namespace runtime {

JsonPlaces::JsonPlaces(const std::string& text) {
  // The walk lists values in the order of the text, so lines and columns are counted in one sweep
  // (with JsonLocator::lineColumn's rules: characters, not the continuation bytes of UTF-8).
  std::size_t at = 0;
  int line = 1, column = 1;
  for (auto& [path, offset] : JsonLocator::everyValue(text)) {
    if (offset < at) {
      at = 0;
      line = column = 1;
    }
    for (; at < offset && at < text.size(); ++at) {
      if (text[at] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
        ++column;
      }
    }
    places_.emplace(std::move(path), std::make_pair(line, column));
  }
}

std::optional<std::pair<int, int>> JsonPlaces::find(const std::string& path) const {
  auto it = places_.find(path);
  if (it == places_.end()) return std::nullopt;
  return it->second;
}

}  // namespace runtime
