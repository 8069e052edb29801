/*
 * Turns a browser's physical key name into a key code and a character code: letters and digits by
 * pattern, the rest by a search through a small table. For an unknown key char_code is already 0
 * while key_code keeps what the caller had in it.
 */
#include "runtime/web/DomKeyMapping.h"

#include <array>
#include <utility>

namespace runtime::web {

namespace {

struct Named {
  std::string_view code;
  uint32_t key, chr;
};

constexpr std::array<Named, 13> kNamed = {{
    {"Backspace", 8, 8},   {"Tab", 9, 9},        {"Enter", 13, 13},    {"NumpadEnter", 13, 13},
    {"Escape", 27, 27},    {"Space", 32, 32},    {"ArrowLeft", 37, 0}, {"ArrowUp", 38, 0},
    {"ArrowRight", 39, 0}, {"ArrowDown", 40, 0}, {"Delete", 46, 127},  {"ShiftLeft", 16, 0},
    {"ShiftRight", 16, 0},
}};

}  // namespace

bool mapDomKey(std::string_view code, bool shift, bool caps_lock, uint32_t& key_code, uint32_t& char_code) {
  char_code = 0;
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    key_code = static_cast<uint32_t>(code[3]);
    // Shift and Caps Lock cancel out: KeyA gives 65 with just one of them, 65 + 32 = 97 with both
    // or neither.
    char_code = shift != caps_lock ? key_code : key_code + 32;
    return true;
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    key_code = char_code = static_cast<uint32_t>(code[5]);
    return true;
  }
  for (const Named& n : kNamed) {
    if (n.code == code) {
      key_code = n.key;
      char_code = n.chr;
      return true;
    }
  }
  return false;
}

}  // namespace runtime::web
