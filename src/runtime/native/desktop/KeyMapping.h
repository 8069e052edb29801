#pragma once

#include <cstdint>

namespace runtime::desktop {

// The key code and character code the engine expects for a physical key: letters 65-90 whatever
// Shift or Caps Lock say, digits 48-57, Backspace 8, Tab 9, Enter 13, Escape 27, Space 32,
// arrows 37-40, Delete 46. Returns false for keys the engine does not know.
bool mapKey(int32_t sdl_keycode, bool shift, bool caps_lock, uint32_t& key_code, uint32_t& char_code);

}  // namespace runtime::desktop
