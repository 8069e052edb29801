/*
 * Translates key names or decimal key codes into pairs of key code and character code. One table
 * serves the name lookup, the help message and the character lookup, so a key added there reaches
 * all three. Letters and plain printable codes are worked out by rule instead.
 */
#include "runtime/host/KeyNames.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace runtime {

namespace {

struct NamedKey {
  std::string_view name;
  KeyNames::Key key;
};

// ENTER and RETURN share one pair; a lookup by code stops at the first.
constexpr std::array kNamed{
    NamedKey{"BACKSPACE", {8, 8}}, NamedKey{"TAB", {9, 9}},    NamedKey{"ENTER", {13, 13}},
    NamedKey{"RETURN", {13, 13}},  NamedKey{"SHIFT", {16, 0}}, NamedKey{"ESCAPE", {27, 27}},
    NamedKey{"SPACE", {32, 32}},   NamedKey{"LEFT", {37, 0}},  NamedKey{"UP", {38, 0}},
    NamedKey{"RIGHT", {39, 0}},    NamedKey{"DOWN", {40, 0}},  NamedKey{"DELETE", {46, 127}},
};

std::string upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Nine digits at most keeps the number below 2^32, so the conversion in find() cannot overflow.
bool allDigits(const std::string& s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::optional<KeyNames::Key> KeyNames::find(const std::string& name) {
  // Digits are tried first and always mean a key code: "7" is key 7, not the key that types a 7,
  // which is "55".
  if (allDigits(name)) {
    auto code = static_cast<uint32_t>(std::strtoul(name.c_str(), nullptr, 10));
    return Key{code, charCodeFor(code)};
  }
  std::string n = upper(name);
  if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z') {
    auto code = static_cast<uint32_t>(n[0]);
    return Key{code, charCodeFor(code)};
  }
  for (const NamedKey& k : kNamed)
    if (k.name == n) return k.key;
  return std::nullopt;
}

std::string KeyNames::known() {
  std::string out;
  for (const NamedKey& k : kNamed) out += std::string(k.name) + ", ";
  return out + "A-Z, or a key code in digits";
}

uint32_t KeyNames::charCodeFor(uint32_t keyCode) {
  if (keyCode >= 'A' && keyCode <= 'Z') return keyCode + 32;
  // The table must come before the printable range: LEFT is 37, which would otherwise type '%',
  // and DELETE is 46, which would type '.' instead of giving 127.
  for (const NamedKey& k : kNamed)
    if (k.key.keyCode == keyCode) return k.key.charCode;
  return keyCode >= 32 && keyCode < 127 ? keyCode : 0;
}

}  // namespace runtime
