/*
 * Searches, trims and prints a list of values; removing at an index past the end does nothing.
 */
#include "runtime/core/Array.h"

namespace runtime {

RT_REGISTER(Array, "runtime")

long Array::indexOf(const Value& v) const {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].strictEquals(v)) return static_cast<long>(i);
  }
  return -1;
}

void Array::removeAt(std::size_t i) {
  if (i < items.size()) items.erase(items.begin() + static_cast<long>(i));
}

std::string Array::toString() const {
  std::string s;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) s += ",";
    // Null and undefined print as nothing but keep their comma: "a", null, "b" gives "a,,b".
    if (!items[i].isNullish()) s += items[i].toString();
  }
  return s;
}

}  // namespace runtime
