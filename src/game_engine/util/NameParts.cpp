/*
 * Cuts instance names at the separator and tests for a whole part.
 */
#include "game_engine/util/NameParts.h"

#include <algorithm>

namespace game_engine::util {

std::vector<std::string> NameParts::split(const std::string& name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = name.find(SEPARATOR, start);
    // The tail is pushed even when empty, so an empty name gives one empty part and "a__b" gives
    // "a", "" and "b".
    parts.push_back(name.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + SEPARATOR.size();
  }
}

bool NameParts::has(const std::string& name, const std::string& part) {
  auto parts = split(name);
  return std::find(parts.begin(), parts.end(), part) != parts.end();
}

}  // namespace game_engine::util
