/*
 * Words the name and type clauses; a full name takes precedence over a contained one.
 */
#include "game_engine/error/ErrorPartProperties.h"

namespace game_engine::error {

std::string ErrorPartProperties::msg() const {
  std::string text;
  if (!name.empty()) {
    text = NAMED + quote(name);
  } else if (!contained_name.empty()) {
    text = CONTAINING + quote(contained_name) + IN_ITS_NAME;
  }
  if (type) {
    // Joins only when a name clause came first.
    if (!text.empty()) text += AND;
    text += WITH_TYPE + quote(classNameOf(type));
  }
  return text;
}

}  // namespace game_engine::error
