#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "runtime/art/ShapeItem.h"

namespace runtime {

// The drawable content of an SVG file in document order, and which items each
// identified `g` or shape covers.
struct SvgDocument {
  struct ItemRange {
    size_t begin = 0, end = 0;
  };
  std::vector<ShapeItem> items;
  std::map<std::string, ItemRange> elements;
  std::vector<std::string> elementIds;
};

}  // namespace runtime
