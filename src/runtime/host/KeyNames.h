#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace runtime {

// The keys a headless script can press by name, with the key and character codes a window
// would report for them (the desktop window's key mapping gives the same pairs).
class KeyNames {
 public:
  struct Key {
    uint32_t keyCode = 0;
    uint32_t charCode = 0;
  };
  // A name (case-insensitive: "ENTER", "space", "a") or a key code in digits ("13").
  static std::optional<Key> find(const std::string& name);
  // The names find() knows, for messages.
  static std::string known();
  // The character a key code types (unshifted letters are lower case; keys without one give 0).
  static uint32_t charCodeFor(uint32_t keyCode);
};

}  // namespace runtime
