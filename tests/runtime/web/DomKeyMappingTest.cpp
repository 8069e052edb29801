/*
 * Checks that mapDomKey turns a browser key name into the same key and character codes that the
 * desktop's mapKey gives for the matching SDL key. Each pair goes through both functions with
 * every combination of shift and caps lock; names outside the mapping must return false.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "runtime/native/desktop/KeyMapping.h"
#include "runtime/web/DomKeyMapping.h"

namespace runtime::web {
namespace {

// The browser must give the engine exactly what the desktop gives for the same key.
TEST(DomKeyMappingTest, EveryKeyGivesTheDesktopsCodesWithAnyShiftAndCapsLock) {
  struct Key {
    const char* code;
    int32_t sdl;
  };
  const Key keys[] = {
      {"KeyA", SDLK_a},         {"KeyM", SDLK_m},           {"KeyZ", SDLK_z},        {"Digit0", SDLK_0},
      {"Digit7", SDLK_7},       {"Backspace", SDLK_BACKSPACE}, {"Tab", SDLK_TAB},    {"Enter", SDLK_RETURN},
      {"NumpadEnter", SDLK_KP_ENTER}, {"Escape", SDLK_ESCAPE}, {"Space", SDLK_SPACE}, {"ArrowLeft", SDLK_LEFT},
      {"ArrowUp", SDLK_UP},     {"ArrowRight", SDLK_RIGHT}, {"ArrowDown", SDLK_DOWN}, {"Delete", SDLK_DELETE},
      {"ShiftLeft", SDLK_LSHIFT}, {"ShiftRight", SDLK_RSHIFT},
  };
  for (const Key& k : keys) {
    for (bool shift : {false, true}) {
      for (bool caps : {false, true}) {
        SCOPED_TRACE(std::string(k.code) + (shift ? " shift" : "") + (caps ? " caps" : ""));
        // Cleared for every combination, so codes left from the previous one cannot make a
        // comparison pass.
        uint32_t webKey = 0, webChar = 0, deskKey = 0, deskChar = 0;
        ASSERT_TRUE(mapDomKey(k.code, shift, caps, webKey, webChar));
        ASSERT_TRUE(desktop::mapKey(k.sdl, shift, caps, deskKey, deskChar));
        EXPECT_EQ(webKey, deskKey);
        EXPECT_EQ(webChar, deskChar);
      }
    }
  }
}

// Besides unmapped keys the list has near misses: "KeyAB" is one letter too long and "Keya" has a
// small letter, so matching the prefix alone is not enough.
TEST(DomKeyMappingTest, KeysTheEngineDoesNotKnowAreLeftToTheBrowser) {
  uint32_t key = 0, chr = 0;
  for (const char* code : {"F5", "ControlLeft", "Key", "KeyAB", "Keya", "Digit", "", "Numpad1"})
    EXPECT_FALSE(mapDomKey(code, false, false, key, chr)) << code;
}

}  // namespace
}  // namespace runtime::web
