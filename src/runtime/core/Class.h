#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/core/Object.h"

namespace runtime {

class Timeline;

// A class in the registry: a qualified name in the form "package.path::Name" (or just "Name"
// outside any package), a superclass, a way to make an instance without arguments, and the
// editor-set parameters that content may give its instances. C++ classes register through
// RT_OBJECT / RT_REGISTER; content symbols are defined at load time and extend a C++ class.
class Class {
 public:
  // What an editor-set parameter takes, so that the content check can say when it is given
  // something else; Any where the class reads the value itself.
  enum class ParameterKind { Any, Flag, Number, Text };
  using Factory = std::function<ObjectPtr()>;
  using Setter = std::function<void(Object&, const Value&)>;

  Class(std::string qualified_name, const Class* superclass, Factory factory);
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

  const std::string& qualifiedName() const { return qualified_name_; }
  // The part after "::" (the whole name outside any package).
  const std::string& name() const { return name_; }
  const std::string& packageName() const { return package_; }
  const Class* superclass() const { return superclass_; }
  // Reflexive: a class is a subclass of itself.
  bool isSubclassOf(const Class& other) const;
  bool canCreate() const { return static_cast<bool>(factory_); }

  // Makes an instance and tags it with this class, without running construct().
  ObjectPtr instantiate() const;
  // Makes a fully constructed instance; null when the class cannot be made without arguments.
  ObjectPtr create() const;
  // Tags an object made by other means (make<T>) with this class.
  void prepare(Object& object) const { object.setRuntimeClass(this); }

  void addParameter(const std::string& name, Setter setter, ParameterKind kind = ParameterKind::Any);
  // Through the superclass chain; Any when unknown.
  ParameterKind parameterKind(const std::string& name) const;
  // Looks the parameter up through the superclass chain; null when unknown.
  const Setter* findParameter(const std::string& name) const;
  std::vector<std::string> parameterNames() const;

  // The timeline of a library symbol bound to this class. A clip takes the timeline of the
  // nearest class in its chain that has one.
  void setTimeline(std::shared_ptr<const Timeline> timeline) { timeline_ = std::move(timeline); }
  const std::shared_ptr<const Timeline>& timeline() const { return timeline_; }
  const Class* nearestWithTimeline() const;

  static const Class* forName(const std::string& qualified_name);
  // Defines (or finds) a class at run time, as the content loader does for symbols.
  static Class& define(const std::string& qualified_name, const Class* superclass, Factory factory);
  static std::vector<const Class*> all();
  // Joins a package path and a class name into a qualified name.
  static std::string qualify(const std::string& package, const std::string& name);

 private:
  std::string qualified_name_;
  std::string name_;
  std::string package_;
  const Class* superclass_;
  Factory factory_;
  std::map<std::string, Setter> parameters_;
  std::map<std::string, ParameterKind> parameter_kinds_;
  std::shared_ptr<const Timeline> timeline_;
};

// Typed access for a class's description of its editor-set parameters.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(Class& c) : class_(c) {}
  Class& cls() { return class_; }

  ClassBuilder& param(const std::string& name, std::function<void(T&, const Value&)> setter,
                      Class::ParameterKind kind = Class::ParameterKind::Any) {
    class_.addParameter(name, [setter](Object& o, const Value& v) {
      if (auto* t = dynamic_cast<T*>(&o)) setter(*t, v);
    }, kind);
    return *this;
  }

  template <class F>
  static constexpr Class::ParameterKind kindOf() {
    if constexpr (std::is_same_v<F, bool>) return Class::ParameterKind::Flag;
    else if constexpr (std::is_same_v<F, std::string>) return Class::ParameterKind::Text;
    else if constexpr (std::is_arithmetic_v<F>) return Class::ParameterKind::Number;
    else return Class::ParameterKind::Any;
  }

  template <class F>
  ClassBuilder& field(const std::string& name, F T::*member) {
    return param(name, [member](T& t, const Value& v) {
      if constexpr (std::is_same_v<F, bool>) t.*member = v.truthy();
      else if constexpr (std::is_same_v<F, std::string>) t.*member = v.toString();
      else if constexpr (std::is_same_v<F, Value>) t.*member = v;
      else if constexpr (std::is_integral_v<F>) t.*member = v.toIntegral<F>();
      else t.*member = static_cast<F>(v.toNumber());
    }, kindOf<F>());
  }

 private:
  Class& class_;
};

namespace detail {

template <class T>
concept Describable = requires(ClassBuilder<T>& b) { T::describe(b); } &&
                      std::is_same_v<decltype(&T::describe), void (*)(ClassBuilder<T>&)>;

template <class T>
Class& registerClass(const std::string& qualified_name, const Class* superclass) {
  Class::Factory factory;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    factory = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
  }
  Class& c = Class::define(qualified_name, superclass, std::move(factory));
  if constexpr (Describable<T>) {
    ClassBuilder<T> builder(c);
    T::describe(builder);
  }
  return c;
}

}  // namespace detail

// Makes a C++ object in two phases: constructor, then construct() and afterConstruct().
template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
  auto object = std::make_shared<T>(std::forward<A>(args)...);
  T::classInfo().prepare(*object);
  object->construct();
  object->afterConstruct();
  return object;
}

}  // namespace runtime

// Declares a reflective class; put it first in the class body. Members after it are public.
#define RT_OBJECT(Cls, Base)                                   \
 public:                                                       \
  using Super = Base;                                          \
  static const ::runtime::Class& classInfo();                  \
  const ::runtime::Class& staticClass() const override { return classInfo(); }

// Registers a reflective class under its package; put it in the class's source file, inside
// the class's namespace. A class with `static void describe(ClassBuilder<Cls>&)` lists its
// editor-set parameters there.
#define RT_REGISTER(Cls, Package)                                                              \
  const ::runtime::Class& Cls::classInfo() {                                                   \
    static ::runtime::Class& c = ::runtime::detail::registerClass<Cls>(                        \
        ::runtime::Class::qualify(Package, #Cls), &Cls::Super::classInfo());                   \
    return c;                                                                                  \
  }                                                                                            \
  [[maybe_unused]] static const bool rt_registered_##Cls = (Cls::classInfo(), true);
