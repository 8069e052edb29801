#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/DisplayObject.h"

namespace units::dressup::util {

// Small helpers of the dress-up controllers.
class MyUtil {
 public:
  // The part at `idx` of the clip's instance name split at `delim`; nothing when there is none.
  // With the defaults: the item id of an element or of an item button.
  static std::optional<std::string> getID(const runtime::DisplayObject& clip, int idx = 1,
                                          const std::string& delim = "_");

  // A new list of the map's values ("value") or keys ("key"), in the map's own order; any
  // other `returnType`, or no map, gives an empty list. Lists inside become arrays.
  template <class Map>
  static runtime::ValueList iterateThroughtMap(const Map* map, const std::string& returnType = "value") {
    runtime::ValueList out;
    if (!map || (returnType != "value" && returnType != "key")) return out;
    for (const auto& [key, value] : *map) out.push_back(returnType == "key" ? toValue(key) : toValue(value));
    return out;
  }

 private:
  template <class T>
  static runtime::Value toValue(const T& v) {
    if constexpr (std::is_constructible_v<runtime::Value, const T&>) {
      return runtime::Value(v);
    } else {
      runtime::ValueList items;
      for (const auto& e : v) items.push_back(toValue(e));
      return runtime::Value::array(std::move(items));
    }
  }
};

}  // namespace units::dressup::util
