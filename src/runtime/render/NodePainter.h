#pragma once

#include <unordered_set>

#include "runtime/display/DisplayObject.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/render/Raster.h"
#include "runtime/render/RasterBackend.h"

namespace runtime {

class BitmapData;

// Paints display nodes into rasters, every vector drawn afresh through a raster backend: for
// drawing into bitmaps and for the layers (filtered, masked or bitmap-cached nodes) that the
// retained renderer keeps as rasters. Matrices map a node's own coordinates to the target's
// drawing coordinates; colour transforms have alpha folded in.
class NodePainter {
 public:
  using NodeSet = std::unordered_set<const DisplayObject*>;

  explicit NodePainter(RasterBackend& backend) : backend_(backend) {}

  // The visible nodes of a tree that serve as masks (they are not drawn themselves).
  static NodeSet masksIn(const DisplayObject& root);
  // Where the mask of `node` lies when the node is seen under `m`.
  static Matrix maskMatrix(const DisplayObject& node, const DisplayObject& mask, const Matrix& m);
  // A premultiplied copy of bitmap pixels through a colour transform.
  static Raster rasterOf(const BitmapData& data, const ColorTransform& ct);

  // The node with its filters and mask, over `target`.
  void paint(Raster& target, const DisplayObject& node, const Matrix& m, const ColorTransform& ct,
             const NodeSet& masks);
  // The node's own look without its filters and mask: its graphic, text, bitmap or children.
  void paintContent(Raster& target, const DisplayObject& node, const Matrix& m, const ColorTransform& ct,
                    const NodeSet& masks);
  // The node with its filters and mask, in a raster of the area it covers under `m`.
  Raster renderLayer(const DisplayObject& node, const Matrix& m, const ColorTransform& ct, const NodeSet& masks) {
    return renderLayer(node, node.filters(), m, ct, masks);
  }
  // The same with `filters` in place of the node's own (a look it is about to take).
  Raster renderLayer(const DisplayObject& node, const FilterList& filters, const Matrix& m, const ColorTransform& ct,
                     const NodeSet& masks) {
    return finishLayer(layerContent(node, filters, m, ct, masks), node, filters, m, masks);
  }
  // renderLayer in two steps, which may lie frames apart while the node stays as it was: the
  // content drawn in a raster of the area the layer will cover, then the filters and the mask
  // applied to it.
  Raster layerContent(const DisplayObject& node, const FilterList& filters, const Matrix& m, const ColorTransform& ct,
                      const NodeSet& masks);
  Raster finishLayer(Raster content, const DisplayObject& node, const FilterList& filters, const Matrix& m,
                     const NodeSet& masks);

 private:
  void paintLeaf(Raster& target, const DisplayObject& node, const Matrix& m, const ColorTransform& ct);
  void paintRaster(Raster& target, const Raster& raster);

  RasterBackend& backend_;
};

}  // namespace runtime
