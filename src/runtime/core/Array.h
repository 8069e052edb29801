#pragma once

#include <cstddef>

#include "runtime/core/Class.h"
#include "runtime/core/Value.h"

namespace runtime {

// An ordered list of values, shared by reference like every object.
class Array : public Object {
  RT_OBJECT(Array, Object)

  Array() = default;
  explicit Array(ValueList values) : items(std::move(values)) {}

  std::size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  // The value at i, undefined out of range.
  Value at(std::size_t i) const { return i < items.size() ? items[i] : Value(); }
  void push(Value v) { items.push_back(std::move(v)); }
  // Position of the first strictly equal value, -1 when absent.
  long indexOf(const Value& v) const;
  bool contains(const Value& v) const { return indexOf(v) >= 0; }
  void removeAt(std::size_t i);
  std::string toString() const override;

  ValueList items;
};

using ArrayPtr = std::shared_ptr<Array>;

}  // namespace runtime
