#pragma once

#include <cstdint>
#include <string_view>

namespace runtime::web {

// The key code and character code the engine expects for a browser key (KeyboardEvent.code,
// the physical key), the same as the desktop's: letters 65-90 whatever Shift or Caps Lock say,
// digits 48-57, Backspace 8, Tab 9, Enter 13, Escape 27, Space 32, arrows 37-40, Delete 46,
// Shift 16. Returns false for keys the engine does not know.
bool mapDomKey(std::string_view code, bool shift, bool caps_lock, uint32_t& key_code, uint32_t& char_code);

}  // namespace runtime::web
