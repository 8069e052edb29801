/*
 * Keeps the registry of classes by qualified name and makes objects from it. Classes link upwards
 * through their superclass pointers, and lookups of parameters and timelines walk that chain from
 * the class itself, so the nearest declaration wins. An object is made, tagged with its class and
 * only then constructed.
 */
#include "runtime/core/Class.h"

#include <unordered_map>

namespace runtime {

namespace {

// A function-local static, since RT_REGISTER fills the registry during static initialisation,
// before any fixed order between source files. The unique_ptr keeps each Class at one address when
// the map grows; superclass links and isSubclassOf() rely on that.
std::unordered_map<std::string, std::unique_ptr<Class>>& registry() {
  static std::unordered_map<std::string, std::unique_ptr<Class>> classes;
  return classes;
}

}  // namespace

Class::Class(std::string qualified_name, const Class* superclass, Factory factory)
    : qualified_name_(std::move(qualified_name)), superclass_(superclass), factory_(std::move(factory)) {
  // "a.b::Foo" splits at 3 into package "a.b" and name "Foo".
  std::size_t sep = qualified_name_.rfind("::");
  if (sep == std::string::npos) {
    name_ = qualified_name_;
  } else {
    package_ = qualified_name_.substr(0, sep);
    name_ = qualified_name_.substr(sep + 2);
  }
}

bool Class::isSubclassOf(const Class& other) const {
  for (const Class* c = this; c; c = c->superclass_) {
    if (c == &other) return true;
  }
  return false;
}

ObjectPtr Class::instantiate() const {
  if (!factory_) return nullptr;
  ObjectPtr object = factory_();
  // Tagged before construct() runs, so that getClass() already answers the content symbol's class
  // inside it.
  if (object) prepare(*object);
  return object;
}

ObjectPtr Class::create() const {
  ObjectPtr object = instantiate();
  if (object) {
    object->construct();
    object->afterConstruct();
  }
  return object;
}

void Class::addParameter(const std::string& name, Setter setter, ParameterKind kind) {
  // Setter and kind are stored under the same name, so parameterKind() and findParameter() settle
  // on the same class in the chain.
  parameters_[name] = std::move(setter);
  parameter_kinds_[name] = kind;
}

Class::ParameterKind Class::parameterKind(const std::string& name) const {
  for (const Class* c = this; c; c = c->superclass_) {
    auto it = c->parameter_kinds_.find(name);
    if (it != c->parameter_kinds_.end()) return it->second;
  }
  return ParameterKind::Any;
}

const Class::Setter* Class::findParameter(const std::string& name) const {
  for (const Class* c = this; c; c = c->superclass_) {
    auto it = c->parameters_.find(name);
    if (it != c->parameters_.end()) return &it->second;
  }
  return nullptr;
}

std::vector<std::string> Class::parameterNames() const {
  std::vector<std::string> names;
  for (const Class* c = this; c; c = c->superclass_) {
    // Own names come before inherited ones; a name declared again in a subclass is listed once for
    // each class declaring it.
    for (const auto& [name, setter] : c->parameters_) names.push_back(name);
  }
  return names;
}

const Class* Class::nearestWithTimeline() const {
  for (const Class* c = this; c; c = c->superclass_) {
    if (c->timeline_) return c;
  }
  return nullptr;
}

const Class* Class::forName(const std::string& qualified_name) {
  auto it = registry().find(qualified_name);
  return it == registry().end() ? nullptr : it->second.get();
}

Class& Class::define(const std::string& qualified_name, const Class* superclass, Factory factory) {
  auto& slot = registry()[qualified_name];
  // The first definition wins: for a name already present, the superclass and factory passed here
  // are ignored.
  if (!slot) slot = std::make_unique<Class>(qualified_name, superclass, std::move(factory));
  return *slot;
}

std::vector<const Class*> Class::all() {
  std::vector<const Class*> classes;
  for (const auto& [name, c] : registry()) classes.push_back(c.get());
  return classes;
}

std::string Class::qualify(const std::string& package, const std::string& name) {
  return package.empty() ? name : package + "::" + name;
}

}  // namespace runtime
