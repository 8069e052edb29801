#pragma once

#include <string>

namespace game_engine::global {

// A record that the registry takes only under its one reserved key: the game information under
// GAME_INFO, the platform information under PLATFORM_INFO. The records say which key is theirs,
// so the registry, below them, tests a write without knowing their classes.
class ReservedRecord {
 public:
  virtual ~ReservedRecord() = default;
  virtual const std::string& reservedKey() const = 0;
};

}  // namespace game_engine::global
