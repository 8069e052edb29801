/*
 * Chooses the subject's wording from two flags and the object's runtime type.
 */
#include "game_engine/error/EPSObjectClass.h"

#include "runtime/display/DisplayObject.h"

namespace game_engine::error {

std::string EPSObjectClass::msg() const {
  if (!is_object) return CLASS + SEPARATOR + quote(classNameOf(object.get()));
  if (object_name) {
    // The cast fails for a null object too, which then reads as Object of type "null".
    if (const auto* node = dynamic_cast<const runtime::DisplayObject*>(object.get())) {
      return OBJECT_NAMED + SEPARATOR + quote(node->name());
    }
  }
  return OBJECT_OF_TYPE + SEPARATOR + quote(classNameOf(object.get()));
}

}  // namespace game_engine::error
