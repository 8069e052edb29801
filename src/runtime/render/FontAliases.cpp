#include "runtime/render/FontAliases.h"

#include "runtime/core/Player.h"

#include <algorithm>
#include <cctype>

namespace runtime {

namespace {

std::string folded(const std::string& s) {
  std::string r = s;
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
  return r;
}

std::map<std::string, std::string> builtIn() {
  // The rounded face the content was designed with is not free; Comfortaa is close.
  return {{folded("VAG Rounded"), "Comfortaa"},
          {folded("VAGRounded BT"), "Comfortaa"},
          // The generic device faces of the display runtime.
          {"_sans", "Sans"},
          {"_serif", "Serif"},
          {"_typewriter", "Monospace"}};
}

}  // namespace

namespace {
struct RunAliases {
  std::map<std::string, std::string> aliases = builtIn();
};
}  // namespace

std::map<std::string, std::string>& FontAliases::table() { return Player::current().attached<RunAliases>().aliases; }

std::string FontAliases::resolve(const std::string& family) {
  auto it = table().find(folded(family));
  return it == table().end() ? family : it->second;
}

void FontAliases::set(const std::string& authored, const std::string& installed) {
  table()[folded(authored)] = installed;
}

void FontAliases::reset() { table() = builtIn(); }

}  // namespace runtime
