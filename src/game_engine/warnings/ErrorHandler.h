#pragma once

#include <memory>
#include <string>

#include "runtime/core/Class.h"
#include "runtime/display/DisplayContainer.h"

namespace game_engine::warnings {

// Checked lookups of the children that the authored content must provide, and the check that
// an abstract class is not made directly. A failed check is fatal (GameError.throwError);
// where the platform lets the program go on, the lookups answer null.
class ErrorHandler {
 public:
  ErrorHandler() = delete;

  // The child with exactly that instance name; with a type, it must also be of that type.
  // Missing: the no-child-named error (100); of another type: the named-type error (102).
  static runtime::DisplayObjectPtr getChildByName(const runtime::DisplayContainer& parent, const std::string& name,
                                                  const runtime::Class* type = nullptr, bool parent_name = false,
                                                  bool on_frame = false);
  // The first direct child (index 0 first) of that class; missing: the no-child-type error (101).
  static runtime::DisplayObjectPtr getChildByType(const runtime::DisplayContainer& parent, const runtime::Class& type,
                                                  bool parent_name = false, bool on_frame = false);
  // Reports the abstract-class error when the object's own class is exactly `type`.
  static void checkAbstract(const runtime::Object& object, const runtime::Class& type);

  template <class T>
  static std::shared_ptr<T> getChildByType(const runtime::DisplayContainer& parent, bool parent_name = false,
                                           bool on_frame = false) {
    return std::dynamic_pointer_cast<T>(getChildByType(parent, T::classInfo(), parent_name, on_frame));
  }
  template <class T>
  static std::shared_ptr<T> getChildByName(const runtime::DisplayContainer& parent, const std::string& name,
                                           bool parent_name = false, bool on_frame = false) {
    return std::dynamic_pointer_cast<T>(getChildByName(parent, name, &T::classInfo(), parent_name, on_frame));
  }
};

}  // namespace game_engine::warnings
