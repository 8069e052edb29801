/*
 * Answers class and property questions about an object: a class set through setRuntimeClass goes
 * first, and the C++ class from the virtual staticClass stands in when none was set.
 */
#include "runtime/core/Object.h"

#include "runtime/core/Class.h"

namespace runtime {

const Class& Object::classInfo() {
  static Class& c = Class::define("Object", nullptr, [] { return std::make_shared<Object>(); });
  return c;
}

const Class& Object::staticClass() const { return classInfo(); }

const Class& Object::getClass() const { return runtime_class_ ? *runtime_class_ : staticClass(); }

std::string Object::qualifiedClassName() const { return getClass().qualifiedName(); }

// setRuntimeClass accepts any class, so the C++ class is tried too in case the runtime class does
// not lead to c.
bool Object::isInstanceOf(const Class& c) const { return getClass().isSubclassOf(c) || staticClass().isSubclassOf(c); }

bool Object::setProperty(const std::string& name, const Value& value) {
  if (const Class::Setter* setter = getClass().findParameter(name)) {
    (*setter)(*this, value);
    return true;
  }
  return false;
}

Value Object::getProperty(const std::string&) const { return Value(); }

std::string Object::toString() const { return "[object " + getClass().name() + "]"; }

}  // namespace runtime
