/*
 * Holds one version text attached to the current player, starting from a text chosen at compile
 * time by platform, and reads the major number out of a given version text.
 */
#include "game_engine/elements/RuntimeVersion.h"

#include <cctype>
#include <cstdlib>
#include "runtime/core/Player.h"

namespace game_engine::elements {

namespace {
struct ReportedVersion {
  std::string text = RuntimeVersion::ownText();
};
std::string& current() { return runtime::Player::current().attached<ReportedVersion>().text; }
}  // namespace

std::string RuntimeVersion::ownText() {
#if defined(__EMSCRIPTEN__)
  return "WEB 10,0,0,0";
#elif defined(_WIN32)
  return "WIN 10,0,0,0";
#elif defined(__APPLE__)
  return "MAC 10,0,0,0";
#else
  return "LNX 10,0,0,0";
#endif
}

const std::string& RuntimeVersion::text() { return current(); }
void RuntimeVersion::setText(std::string text) { current() = std::move(text); }
void RuntimeVersion::reset() { current() = ownText(); }

long RuntimeVersion::majorVersion(const std::string& text) {
  // "LNX 10,0,0,0" is cut to "LNX 10", and the word after the blank gives 10. Without a comma the
  // whole text is kept.
  std::string head = text.substr(0, text.find(','));
  auto blank = head.find(' ');
  if (blank == std::string::npos) return -1;
  std::string word = head.substr(blank + 1);
  word = word.substr(0, word.find(' '));
  if (word.empty()) return -1;
  // The digits are checked first because strtol alone would read "10b" as 10 and accept a sign.
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  return std::strtol(word.c_str(), nullptr, 10);
}

}  // namespace game_engine::elements
