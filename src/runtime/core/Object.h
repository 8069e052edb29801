#pragma once

#include <memory>
#include <string>

#include "runtime/core/Value.h"

namespace runtime {

class Class;

// Base of every reflective object. Objects live in shared pointers; construction has two
// phases: the C++ constructor only initialises fields, `construct()` (run by `make<T>()` or
// `Class::create()`) does the rest, so it may call overridable hooks.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  static const Class& classInfo();
  // The C++ class of this object (declared by RT_OBJECT).
  virtual const Class& staticClass() const;
  // The class this object was made as: a content symbol's class when it was made from
  // one, else its C++ class.
  const Class& getClass() const;
  void setRuntimeClass(const Class* c) { runtime_class_ = c; }
  std::string qualifiedClassName() const;
  bool isInstanceOf(const Class& c) const;

  // Second construction phase; overrides call their base first.
  virtual void construct() {}
  // Runs once after the whole construct() chain (clips run their first frame here).
  virtual void afterConstruct() {}

  // Properties by name, for tweens and editor-set parameters. Unknown names answer
  // false / undefined. The default setter uses the class's editor-set parameters.
  virtual bool setProperty(const std::string& name, const Value& value);
  virtual Value getProperty(const std::string& name) const;

  virtual std::string toString() const;

  template <class T>
  std::shared_ptr<T> self() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }

 private:
  const Class* runtime_class_ = nullptr;
};

}  // namespace runtime
