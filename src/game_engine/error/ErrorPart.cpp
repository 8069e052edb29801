/*
 * Supplies the class names that sentence parts quote, with the word "null" standing in for a
 * missing object or class.
 */
#include "game_engine/error/ErrorPart.h"

#include "runtime/core/Class.h"

namespace game_engine::error {

std::string ErrorPart::classNameOf(const runtime::Object* object) {
  return object ? object->qualifiedClassName() : "null";
}

std::string ErrorPart::classNameOf(const runtime::Class* type) { return type ? type->qualifiedName() : "null"; }

}  // namespace game_engine::error
