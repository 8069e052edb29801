#pragma once

#include <cstdint>
#include <memory>

#include "runtime/art/VectorArt.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/TextField.h"
#include "runtime/render/TextStyle.h"

namespace runtime {

// What renderers need to know about nodes, whatever they draw with: the art a graphic
// paints, the text style of a field, the colour a node is seen in, and values that name a
// node's content exactly (for raster caches).
class RenderContent {
 public:
  // Vector art for a graphic: the art itself, or a code-built figure turned into art; null
  // for a graphic of a kind the renderer does not know.
  static std::shared_ptr<const VectorArt> artOf(const std::shared_ptr<const Graphic>& graphic);
  static TextStyle textStyleOf(const TextField& field);
  // Changes whenever anything that shows of the field changes (text, format, box, mark).
  static uint64_t textHash(const TextField& field);
  // The node's colour transform with its alpha folded in, inside `outer`.
  static ColorTransform colorOf(const DisplayObject& node, const ColorTransform& outer);
  // Changes with any glow setting of the list.
  static uint64_t filtersHash(const FilterList& filters);
};

}  // namespace runtime
