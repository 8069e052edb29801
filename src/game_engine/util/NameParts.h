#pragma once

#include <string>
#include <vector>

namespace game_engine::util {

// Instance names read as parts joined with "_" ("zone_1_body"). Below the entity framework so that
// the utilities that look at names (bitmap caching by tag) need no entity.
class NameParts {
 public:
  static inline const std::string SEPARATOR = "_";

  NameParts() = delete;

  static std::vector<std::string> split(const std::string& name);
  // Whether one of the name's parts is exactly `part`.
  static bool has(const std::string& name, const std::string& part);
};

}  // namespace game_engine::util
