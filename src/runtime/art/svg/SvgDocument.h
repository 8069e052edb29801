#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "runtime/art/ArtLayer.h"
#include "runtime/art/ShapeItem.h"
#include "runtime/geom/Rectangle.h"

namespace runtime {

// The drawable content of an SVG file in document order, and which items each
// identified `g` or shape covers.
struct SvgDocument {
  struct ItemRange {
    size_t begin = 0, end = 0;
  };
  std::vector<ShapeItem> items;
  std::vector<ArtLayer> layers;  // ordered as VectorArt keeps them
  std::map<std::string, ItemRange> elements;
  std::vector<std::string> elementIds;
  // The root's size in pixels (0 when not given) and its viewBox (empty when none): what a
  // whole-picture view of the file maps onto.
  double width = 0, height = 0;
  Rectangle viewBox;
};

}  // namespace runtime
