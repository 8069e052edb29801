#pragma once

#include <string>

#include "runtime/core/Value.h"

namespace game_engine::warnings {

// The console's text form of a list of values: each in its ordinary text form, separated by
// single spaces.
class ValueText {
 public:
  ValueText() = delete;

  static std::string join(const runtime::ValueList& values);
};

}  // namespace game_engine::warnings
