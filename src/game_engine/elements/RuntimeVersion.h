#pragma once

#include <string>

namespace game_engine::elements {

// The version text of the display runtime the game runs on: a platform word, a blank and four
// whole numbers separated by "," (major first), such as "LNX 10,0,0,0". Our runtime writes
// generated data through its save service on every platform, so it reports major version 10;
// tests may set another text to stand for an older runtime.
class RuntimeVersion {
 public:
  static const std::string& text();
  static void setText(std::string text);
  // Restores the runtime's own text.
  static void reset();
  // The major version: the word after the first blank of the text before the first ",", as a
  // whole number; -1 when it does not read as one.
  static long majorVersion(const std::string& text);
  // The text this runtime reports for the platform it was built for.
  static std::string ownText();
};

}  // namespace game_engine::elements
