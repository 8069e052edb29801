#pragma once

#include <string_view>

#include "runtime/art/Path.h"

namespace runtime {

// The full SVG path-data grammar: M L H V C S Q T A Z in absolute and relative forms,
// implicit repeats, compact numbers and flags. Throws SvgSyntaxError naming the character.
class SvgPathParser {
 public:
  static Path parse(std::string_view data);
};

}  // namespace runtime
