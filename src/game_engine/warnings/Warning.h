#pragma once

#include <string>

#include "runtime/core/Value.h"

namespace game_engine::warnings {

// A recoverable oddity, printed as one console line: "[sender] Warning: values...".
class Warning {
 public:
  static inline const std::string HEADER = "Warning:";

  Warning() = delete;

  static void showValues(const std::string& from, const runtime::ValueList& values);

  template <class... A>
  static void show(const std::string& from, const A&... values) {
    showValues(from, runtime::ValueList{runtime::Value(values)...});
  }
};

}  // namespace game_engine::warnings
