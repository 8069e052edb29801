#pragma once

#include <cairo.h>

#include <unordered_set>

#include "runtime/display/DisplayObject.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/render/Raster.h"

namespace runtime {

class BitmapData;

// Paints display nodes straight onto a cairo context, every vector drawn afresh: for
// drawing into bitmaps and for the layers (filtered, masked or bitmap-cached nodes) that
// the retained renderer keeps as rasters. Matrices map a node's own coordinates to the
// context's user space; colour transforms have alpha folded in.
class CairoNodePainter {
 public:
  using NodeSet = std::unordered_set<const DisplayObject*>;

  // The visible nodes of a tree that serve as masks (they are not drawn themselves).
  static NodeSet masksIn(const DisplayObject& root);

  // The node with its filters and mask.
  static void paint(cairo_t* cr, const DisplayObject& node, const Matrix& m, const ColorTransform& ct,
                    const NodeSet& masks);
  // The node's own look without its filters and mask: its graphic, text, bitmap or children.
  static void paintContent(cairo_t* cr, const DisplayObject& node, const Matrix& m, const ColorTransform& ct,
                           const NodeSet& masks);
  // The node with its filters and mask, in a raster of the area it covers under `m`.
  static Raster renderLayer(const DisplayObject& node, const Matrix& m, const ColorTransform& ct, const NodeSet& masks);
  // Where the mask of `node` lies when the node is seen under `m`.
  static Matrix maskMatrix(const DisplayObject& node, const DisplayObject& mask, const Matrix& m);

  // A premultiplied copy of bitmap pixels through a colour transform.
  static Raster rasterOf(const BitmapData& data, const ColorTransform& ct);
};

}  // namespace runtime
