/*
 * Converts, compares and calls dynamic values by switching on the kind held in the variant. Loose
 * equality builds on the conversions: it turns an object into text and mixed primitives into
 * numbers, and hands values of equal kind to the strict comparison. The kind is the variant's
 * index, so the Type enumerators and the variant's alternatives must stay in the same order.
 */
#include "runtime/core/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/core/Array.h"
#include "runtime/core/Function.h"

namespace runtime {

namespace {

// Reads the whole trimmed text or gives NaN: " 12 " is 12, "0x1F" is 31, and "12px" is NaN because
// characters are left over. Blank text is 0.
double parseNumber(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return 0.0;
  std::size_t e = s.find_last_not_of(" \t\r\n");
  std::string t = s.substr(b, e - b + 1);
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    char* end = nullptr;
    long long v = std::strtoll(t.c_str() + 2, &end, 16);
    return *end ? NAN : static_cast<double>(v);
  }
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || *end) return NAN;
  return v;
}

// Two separate Function objects can stand for the same bound method, so sameAs decides when the
// pointers differ.
bool sameObject(const ObjectPtr& a, const ObjectPtr& b) {
  if (a == b) return true;
  auto fa = std::dynamic_pointer_cast<Function>(a);
  auto fb = std::dynamic_pointer_cast<Function>(b);
  return fa && fb && fa->sameAs(*fb);
}

}  // namespace

std::string numberToString(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  if (d == std::floor(d) && std::fabs(d) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", d);
    // Negative zero comes out of this format as "-0", and the sign is dropped.
    return std::string(buf) == "-0" ? "0" : buf;
  }
  char buf[40];
  // Takes the fewest digits that read back as the same double: 0.1 stops at precision 1, and 17
  // significant digits are enough for a finite double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
}

Value Value::array(std::vector<Value> items) { return Value(std::make_shared<Array>(std::move(items))); }

bool Value::isArray() const { return asArray() != nullptr; }
bool Value::isFunction() const { return asFunction() != nullptr; }

bool Value::isInteger() const {
  if (!isNumber()) return false;
  double d = std::get<double>(data_);
  return std::isfinite(d) && d == std::floor(d);
}

bool Value::truthy() const {
  switch (type()) {
    case Type::Undefined:
    case Type::Null: return false;
    case Type::Boolean: return std::get<bool>(data_);
    case Type::Number: {
      double d = std::get<double>(data_);
      return !(d == 0.0 || std::isnan(d));
    }
    case Type::Text: return !std::get<std::string>(data_).empty();
    case Type::Object: return true;
  }
  return false;
}

double Value::toNumber() const {
  switch (type()) {
    case Type::Undefined: return NAN;
    case Type::Null: return 0.0;
    case Type::Boolean: return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::Number: return std::get<double>(data_);
    case Type::Text: return parseNumber(std::get<std::string>(data_));
    case Type::Object: return NAN;
  }
  return NAN;
}

int32_t Value::toInt() const {
  double d = toNumber();
  if (!std::isfinite(d)) return 0;
  // Wraps modulo 2^32 and reads the result as signed: -1.5 truncates to -1, becomes 4294967295 and
  // casts back to -1, while 4294967296 gives 0.
  double m = std::fmod(std::trunc(d), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(m));
}

std::string Value::toString() const {
  switch (type()) {
    case Type::Undefined: return "undefined";
    case Type::Null: return "null";
    case Type::Boolean: return std::get<bool>(data_) ? "true" : "false";
    case Type::Number: return numberToString(std::get<double>(data_));
    case Type::Text: return std::get<std::string>(data_);
    case Type::Object: return std::get<ObjectPtr>(data_)->toString();
  }
  return "";
}

ObjectPtr Value::asObject() const { return isObject() ? std::get<ObjectPtr>(data_) : nullptr; }
std::shared_ptr<Array> Value::asArray() const { return std::dynamic_pointer_cast<Array>(asObject()); }
std::shared_ptr<Function> Value::asFunction() const { return std::dynamic_pointer_cast<Function>(asObject()); }

bool Value::strictEquals(const Value& o) const {
  if (type() != o.type()) return false;
  switch (type()) {
    case Type::Undefined:
    case Type::Null: return true;
    case Type::Boolean: return std::get<bool>(data_) == std::get<bool>(o.data_);
    case Type::Number: return std::get<double>(data_) == std::get<double>(o.data_);
    case Type::Text: return std::get<std::string>(data_) == std::get<std::string>(o.data_);
    case Type::Object: return sameObject(std::get<ObjectPtr>(data_), std::get<ObjectPtr>(o.data_));
  }
  return false;
}

bool Value::looseEquals(const Value& o) const {
  if (type() == o.type()) return strictEquals(o);
  if (isNullish() && o.isNullish()) return true;
  // This must come before the numeric comparison, where null would read as 0 and equal the number
  // 0.
  if (isNullish() || o.isNullish()) return false;
  if (isObject() || o.isObject()) {
    const Value& obj = isObject() ? *this : o;
    const Value& prim = isObject() ? o : *this;
    // Just one side can be an object here, since equal kinds returned above. The retry has text on
    // the left, so it ends in a text or number comparison.
    return Value(obj.toString()).looseEquals(prim);
  }
  return toNumber() == o.toNumber();
}

Value Value::operator()(std::vector<Value> args) const {
  auto f = asFunction();
  // Calling a value that is not a function yields undefined instead of failing.
  return f ? f->call(args) : Value();
}

}  // namespace runtime
