/*
 * Joins values left to right, with no space at either end; an empty list gives empty text.
 */
#include "game_engine/warnings/ValueText.h"

namespace game_engine::warnings {

std::string ValueText::join(const runtime::ValueList& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ' ';
    text += values[i].toString();
  }
  return text;
}

}  // namespace game_engine::warnings
