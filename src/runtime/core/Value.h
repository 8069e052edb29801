#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace runtime {

class Object;
class Array;
class Function;
using ObjectPtr = std::shared_ptr<Object>;

// A dynamic value: undefined, null, boolean, number, text or a reference to an object
// (arrays and functions are objects). It carries callback arguments and results and the
// loosely typed records of the engine; typed fields stay typed C++.
class Value {
 public:
  enum class Type { Undefined, Null, Boolean, Number, Text, Object };

  Value() = default;
  Value(std::nullptr_t) : data_(NullTag{}) {}
  Value(bool b) : data_(b) {}
  Value(double d) : data_(d) {}
  Value(float d) : data_(static_cast<double>(d)) {}
  Value(int i) : data_(static_cast<double>(i)) {}
  Value(unsigned i) : data_(static_cast<double>(i)) {}
  Value(long i) : data_(static_cast<double>(i)) {}
  Value(unsigned long i) : data_(static_cast<double>(i)) {}
  Value(long long i) : data_(static_cast<double>(i)) {}
  Value(unsigned long long i) : data_(static_cast<double>(i)) {}
  Value(const char* s) : data_(std::string(s ? s : "")) {}
  Value(std::string s) : data_(std::move(s)) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
  Value(std::shared_ptr<T> o) {
    if (o) data_ = std::static_pointer_cast<Object>(std::move(o));
    else data_ = NullTag{};
  }
  // A fresh array holding the given values.
  static Value array(std::vector<Value> items = {});
  static Value null() { return Value(nullptr); }

  Type type() const { return static_cast<Type>(data_.index()); }
  bool isUndefined() const { return type() == Type::Undefined; }
  bool isNull() const { return type() == Type::Null; }
  bool isNullish() const { return isUndefined() || isNull(); }
  bool isBool() const { return type() == Type::Boolean; }
  bool isNumber() const { return type() == Type::Number; }
  bool isText() const { return type() == Type::Text; }
  bool isObject() const { return type() == Type::Object; }
  bool isArray() const;
  bool isFunction() const;
  // A whole number (no fraction, finite).
  bool isInteger() const;

  // The false-like test: undefined, null, false, 0, NaN and the empty text are false.
  bool truthy() const;
  bool isFalseLike() const { return !truthy(); }

  bool asBool() const { return truthy(); }
  // Numeric reading with the usual loose conversions (text parsed, true = 1, null = 0,
  // undefined and unreadable text = NaN).
  double toNumber() const;
  // The number as a 32-bit integer, wrapped modulo 2^32; NaN, undefined and infinity give 0.
  int32_t toInt() const;
  // The number as the integer type I without undefined behaviour: types of up to 32 bits wrap as
  // toInt() does (an unsigned one takes its 32 bits as they are); wider types saturate, NaN gives 0.
  template <class I>
  I toIntegral() const {
    static_assert(std::is_integral_v<I>);
    if constexpr (sizeof(I) > sizeof(int32_t)) {
      double d = std::trunc(toNumber());
      if (std::isnan(d)) return 0;
      if (d <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
      if (d >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
      return static_cast<I>(d);
    } else if constexpr (std::is_unsigned_v<I>) {
      return static_cast<I>(static_cast<uint32_t>(toInt()));
    } else {
      return static_cast<I>(toInt());
    }
  }
  std::string toString() const;

  ObjectPtr asObject() const;
  template <class T>
  std::shared_ptr<T> as() const {
    return std::dynamic_pointer_cast<T>(asObject());
  }
  std::shared_ptr<Array> asArray() const;
  std::shared_ptr<Function> asFunction() const;

  // Loose equality: undefined equals null; numbers, texts and booleans compare by number
  // when their kinds differ; objects compare by identity (bound methods by object and method).
  bool looseEquals(const Value& other) const;
  // Strict equality: same kind and same value (objects by identity, bound methods as above).
  bool strictEquals(const Value& other) const;
  bool operator==(const Value& other) const { return strictEquals(other); }

  // Convenience for calling a function value.
  Value operator()(std::vector<Value> args = {}) const;

 private:
  struct UndefinedTag {};
  struct NullTag {};
  std::variant<UndefinedTag, NullTag, bool, double, std::string, ObjectPtr> data_;
};

using ValueList = std::vector<Value>;

// Text form of a number as a script runtime would print it: integers without a fraction.
std::string numberToString(double d);

}  // namespace runtime
