#pragma once

#include <optional>
#include <string>

#include "runtime/core/Value.h"

namespace game_engine::util {

// Fills the markers of a text, left to right, with a list of values. The marker is a
// regular-expression pattern ("%" unless another is given); markers left over once the
// values run out stay as they are.
class MarkerReplacer {
 public:
  static inline const std::string DEFAULT_MARKER = "%";

  explicit MarkerReplacer(std::optional<std::string> marker = std::nullopt);

  std::string replace(const std::string& text, const runtime::ValueList& values);

  const std::string& marker() const { return _marker; }

 private:
  // The text that stands for the next marker: the next value, or the marker itself.
  std::string nextReplacement(const std::string& matched);

  std::string _marker;
  runtime::ValueList _values;
  std::size_t _counter = 0;
};

}  // namespace game_engine::util
