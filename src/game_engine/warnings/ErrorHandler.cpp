/*
 * Searches a container's direct children by name or by class and reports a failed search as an
 * error object passed to GameError::throwError. The two lookups return null after that call, so
 * callers need a null check wherever it returns. Nothing is kept between calls.
 */
#include "game_engine/warnings/ErrorHandler.h"

#include "game_engine/error/ErrorAbstractClass.h"
#include "game_engine/error/ErrorNoChildNamed.h"
#include "game_engine/error/ErrorNoChildNamedType.h"
#include "game_engine/error/ErrorNoChildType.h"
#include "game_engine/error/GameError.h"

namespace game_engine::warnings {

namespace {

using error::GameError;
using error::ObjectRef;

// Works only on an object that a shared_ptr already owns, which is not yet so inside the object's
// own constructor.
ObjectRef refOf(const runtime::Object& object) { return object.shared_from_this(); }

// Null entries are skipped, and among children of the same name the lowest index wins.
runtime::DisplayObjectPtr childNamedExactly(const runtime::DisplayContainer& parent, const std::string& name) {
  for (const auto& child : parent.children())
    if (child && child->name() == name) return child;
  return nullptr;
}

}  // namespace

runtime::DisplayObjectPtr ErrorHandler::getChildByName(const runtime::DisplayContainer& parent, const std::string& name,
                                                       const runtime::Class* type, bool parent_name, bool on_frame) {
  runtime::DisplayObjectPtr child = childNamedExactly(parent, name);
  if (!child) {
    // One fault, one report: a missing child has no type to be wrong.
    GameError::throwError(*runtime::make<error::ErrorNoChildNamed>(refOf(parent), name, parent_name, on_frame));
    return nullptr;
  }
  // Only the first child of that name is tested: if it has another type, a later namesake of the
  // right type is not tried.
  if (type && !child->isInstanceOf(*type)) {
    GameError::throwError(
        *runtime::make<error::ErrorNoChildNamedType>(refOf(parent), name, type, parent_name, on_frame));
    return nullptr;
  }
  return child;
}

runtime::DisplayObjectPtr ErrorHandler::getChildByType(const runtime::DisplayContainer& parent, const runtime::Class& type,
                                                       bool parent_name, bool on_frame) {
  for (const auto& child : parent.children())
    if (child && child->isInstanceOf(type)) return child;
  GameError::throwError(*runtime::make<error::ErrorNoChildType>(refOf(parent), &type, parent_name, on_frame));
  return nullptr;
}

void ErrorHandler::checkAbstract(const runtime::Object& object, const runtime::Class& type) {
  // Compares class identity, not inheritance, so an instance of a subclass passes.
  if (&object.getClass() != &type) return;
  GameError::throwError(*runtime::make<error::ErrorAbstractClass>(refOf(object)));
}

}  // namespace game_engine::warnings
