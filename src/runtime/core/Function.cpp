/*
 * Calls and compares callables; an empty or expired one returns undefined, and two bound ones
 * match when target address and method key are both equal.
 */
#include "runtime/core/Function.h"

namespace runtime {

RT_REGISTER(Function, "runtime")

Value Function::call(const ValueList& args) const {
  if (!impl_ || expired()) return Value();
  return impl_(args);
}

bool Function::sameAs(const Function& other) const {
  if (this == &other) return true;
  return isBound() && other.isBound() && target_raw_ == other.target_raw_ && method_key_ == other.method_key_;
}

}  // namespace runtime
