/*
 * Translates an SDL key code into a key code and a character code: letters and digits by their
 * offset, the remaining known keys by a switch.
 */
#include "runtime/native/desktop/KeyMapping.h"

#include <SDL2/SDL_keycode.h>

namespace runtime::desktop {

bool mapKey(int32_t k, bool shift, bool caps_lock, uint32_t& key_code, uint32_t& char_code) {
  // Cleared first, so arrows and Shift report no character; key_code is left untouched when the
  // answer is false.
  char_code = 0;
  if (k >= SDLK_a && k <= SDLK_z) {
    key_code = static_cast<uint32_t>('A' + (k - SDLK_a));
    // Shift and Caps Lock cancel out: B with one of them gives character 66, with both or neither
    // 98, while key_code stays 66.
    bool upper = shift != caps_lock;
    char_code = upper ? key_code : key_code + 32;
    return true;
  }
  if (k >= SDLK_0 && k <= SDLK_9) {
    key_code = static_cast<uint32_t>('0' + (k - SDLK_0));
    char_code = key_code;
    return true;
  }
  switch (k) {
    case SDLK_BACKSPACE: key_code = 8; char_code = 8; return true;
    case SDLK_TAB: key_code = 9; char_code = 9; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key_code = 13; char_code = 13; return true;
    case SDLK_ESCAPE: key_code = 27; char_code = 27; return true;
    case SDLK_SPACE: key_code = 32; char_code = 32; return true;
    case SDLK_LEFT: key_code = 37; return true;
    case SDLK_UP: key_code = 38; return true;
    case SDLK_RIGHT: key_code = 39; return true;
    case SDLK_DOWN: key_code = 40; return true;
    case SDLK_DELETE: key_code = 46; char_code = 127; return true;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: key_code = 16; return true;
    default: return false;
  }
}

}  // namespace runtime::desktop
