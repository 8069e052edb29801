/*
 * Wraps C++ callables and bound methods as objects that take a list of values. The fn() overloads
 * choose between bindMethod() and makeCallable(), and both build an Impl that usually goes through
 * invokeWith(), which checks the arguments, converts each to its parameter type and wraps the
 * result. A bound method also carries its object and a method key, which give it an identity
 * beyond its own address.
 */
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "runtime/core/Array.h"
#include "runtime/core/Class.h"
#include "runtime/core/Object.h"
#include "runtime/core/Value.h"

namespace runtime {

// A callable with identity. A bound method (made by fn(object, &Class::method)) holds its
// object weakly, does nothing once the object is gone, and equals every other binding of the
// same object and method; any other callable equals only itself.
class Function : public Object {
  RT_OBJECT(Function, Object)

  using Impl = std::function<Value(const ValueList&)>;

  Function() = default;
  explicit Function(Impl impl) : impl_(std::move(impl)) {}
  Function(Impl impl, std::weak_ptr<Object> target, const Object* raw, std::string method_key)
      : impl_(std::move(impl)), target_(std::move(target)), target_raw_(raw), method_key_(std::move(method_key)) {}

  Value call(const ValueList& args = {}) const;
  template <class... A>
  Value operator()(A&&... args) const {
    return call(ValueList{Value(std::forward<A>(args))...});
  }

  bool sameAs(const Function& other) const;
  bool isBound() const { return target_raw_ != nullptr; }
  // An unbound callable has an empty target_, which would itself report expired, so isBound() is
  // asked first.
  bool expired() const { return isBound() && target_.expired(); }
  // Serves as an identity; the pointer may dangle once expired() is true.
  const Object* boundObject() const { return target_raw_; }
  std::string toString() const override { return "[function]"; }

 private:
  Impl impl_;
  std::weak_ptr<Object> target_;
  const Object* target_raw_ = nullptr;
  // Raw bytes from methodKey(), not printable text; it may contain zero bytes.
  std::string method_key_;
};

using FunctionPtr = std::shared_ptr<Function>;

namespace detail {

// Converts one value to a parameter of type T. Call fits() before get(), because get()
// dereferences the object for a reference parameter.
template <class T>
struct ArgConv {
  using D = std::remove_cvref_t<T>;
  // Whether the value can be given to a parameter of this type.
  static bool fits(const Value& v) {
    // Only a reference to an object can refuse a value, as it has no way to be null; a shared
    // pointer parameter may receive null instead.
    if constexpr (std::is_lvalue_reference_v<T> && std::is_base_of_v<Object, D>) {
      return v.as<D>() != nullptr;
    } else {
      return true;
    }
  }
  static decltype(auto) get(const Value& v) {
    if constexpr (std::is_same_v<D, Value>) {
      return v;
    } else if constexpr (std::is_same_v<D, bool>) {
      return v.truthy();
    } else if constexpr (std::is_integral_v<D>) {
      return v.toIntegral<D>();  // NaN, undefined and huge numbers have no integer to cast to
    } else if constexpr (std::is_arithmetic_v<D>) {
      return static_cast<D>(v.toNumber());
    } else if constexpr (std::is_same_v<D, std::string>) {
      return v.toString();
    } else if constexpr (std::is_same_v<D, ValueList>) {
      auto a = v.asArray();
      // A value that is not an array gives an empty list.
      return a ? a->items : ValueList{};
    } else if constexpr (requires { typename D::element_type; }) {
      return v.as<typename D::element_type>();
    } else {
      static_assert(std::is_base_of_v<Object, D>, "unsupported callback parameter type");
      return static_cast<T>(*v.as<D>());
    }
  }
};

inline const Value& argAt(const ValueList& args, std::size_t i) {
  // Static, so that the returned reference outlives the call.
  static const Value undefined;
  return i < args.size() ? args[i] : undefined;
}

template <class R, class Invoke, class... A, std::size_t... I>
Value invokeWith(const ValueList& args, Invoke&& invoke, std::index_sequence<I...>) {
  // All arguments are checked before any is converted, and one misfit skips the call and answers
  // undefined. Missing arguments count as undefined and extra ones are ignored: a two-parameter
  // callable given three values sees the first two.
  if (!(ArgConv<A>::fits(argAt(args, I)) && ...)) return Value();
  if constexpr (std::is_void_v<R>) {
    invoke(ArgConv<A>::get(argAt(args, I))...);
    return Value();
  } else {
    return Value(invoke(ArgConv<A>::get(argAt(args, I))...));
  }
}

template <class M>
std::string methodKey(M method) {
  // The type name separates methods of different signatures or classes, and the pointer's bytes
  // separate methods of one type.
  std::string key(typeid(M).name());
  key.push_back('#');
  key.append(reinterpret_cast<const char*>(&method), sizeof(M));
  return key;
}

template <class T>
std::weak_ptr<Object> weakOf(T* object) {
  std::weak_ptr<Object> w = static_cast<Object*>(object)->weak_from_this();
  // No shared pointer owns the object yet while its C++ constructor runs, so binding there throws.
  if (w.expired()) throw std::logic_error("fn(): the object must be held in a shared pointer (bind in construct())");
  return w;
}

template <class R, class... A>
FunctionPtr makeCallable(std::function<R(A...)> f) {
  // A callable of this one shape gets the whole argument list untouched. In any other signature a
  // ValueList parameter is filled from a single array argument.
  if constexpr (sizeof...(A) == 1 && (std::is_same_v<std::remove_cvref_t<A>, ValueList> && ...) &&
                std::is_same_v<R, Value>) {
    return std::make_shared<Function>([f](const ValueList& args) { return f(args); });
  } else {
    return std::make_shared<Function>([f](const ValueList& args) {
      return invokeWith<R, const std::function<R(A...)>&, A...>(args, f, std::index_sequence_for<A...>{});
    });
  }
}

template <class T, class C, class R, class... A, class M>
FunctionPtr bindMethod(T* object, M method) {
  std::weak_ptr<Object> weak = weakOf(object);
  // The method may belong to a base of T, so the call goes through a C pointer.
  C* typed = static_cast<C*>(object);
  auto impl = [weak, typed, method](const ValueList& args) -> Value {
    // Holding this pointer for the whole call keeps the object alive even if the method drops the
    // last other reference to it. It also makes the raw typed pointer valid to use.
    auto alive = weak.lock();
    if (!alive) return Value();
    auto invoke = [typed, method](auto&&... a) -> decltype(auto) { return (typed->*method)(std::forward<decltype(a)>(a)...); };
    return invokeWith<R, decltype(invoke)&, A...>(args, invoke, std::index_sequence_for<A...>{});
  };
  // Converted to Object* so that bindings made through different static types of one object store
  // the same address.
  return std::make_shared<Function>(std::move(impl), weak, static_cast<const Object*>(object), methodKey(method));
}

}  // namespace detail

// A bound method: fn(this, &Button::onClick).
template <class T, class C, class R, class... A>
FunctionPtr fn(T* object, R (C::*method)(A...)) {
  return detail::bindMethod<T, C, R, A...>(object, method);
}
template <class T, class C, class R, class... A>
FunctionPtr fn(T* object, R (C::*method)(A...) const) {
  return detail::bindMethod<T, C, R, A...>(object, method);
}
template <class T, class C, class R, class... A>
FunctionPtr fn(const std::shared_ptr<T>& object, R (C::*method)(A...)) {
  // Only the raw pointer is passed on, so the binding does not keep the object alive.
  return detail::bindMethod<T, C, R, A...>(object.get(), method);
}

// Any other callable; its identity is the Function object made here.
template <class F>
FunctionPtr fn(F&& callable) {
  // std::function deduces the signature from the callable, so it needs a single, non-template call
  // operator; a lambda with auto parameters does not compile here.
  return detail::makeCallable(std::function(std::forward<F>(callable)));
}

}  // namespace runtime
