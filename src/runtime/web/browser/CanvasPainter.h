#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Stage.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"

namespace runtime {
class BitmapData;
class VectorArt;
}  // namespace runtime

namespace runtime::web {

// Draws the display tree with the page's Canvas 2D (CanvasCalls): paths with their gradients
// and strokes, text with fillText, bitmaps, and a layer for each node with glows or a mask.
// A frame is drawn only when something in the tree (or a shown bitmap) changed.
class CanvasPainter {
 public:
  CanvasPainter() = default;
  // Draws the stage on the page's canvas when it changed; answers whether it drew.
  bool paintStage(const Stage& stage);
  // Forgets the last frame (the canvas was resized), so the next call draws.
  void invalidate() { drawn_revision_ = 0; }

  // What BitmapData::draw does in the browser.
  static void drawNodeToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& m,
                               const ColorTransform* ct);
  static void installBitmapDrawer();

 private:
  using NodeSet = std::unordered_set<const DisplayObject*>;
  struct ShownBitmap {
    std::weak_ptr<const BitmapData> data;
    uint64_t version = 0;
  };

  CanvasPainter(NodeSet masks, std::vector<ShownBitmap>* shown) : masks_(std::move(masks)), shown_(shown) {}
  static NodeSet masksIn(const DisplayObject& root);
  bool bitmapsChanged() const;

  void paint(const DisplayObject& node, const Matrix& m, const ColorTransform& ct);
  void paintContent(const DisplayObject& node, const Matrix& m, const ColorTransform& ct);
  void paintArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct);
  void paintText(const DisplayObject& node, const Matrix& m, const ColorTransform& ct);
  void paintBitmap(const DisplayObject& node, const Matrix& m, const ColorTransform& ct);

  NodeSet masks_;
  std::vector<ShownBitmap>* shown_ = nullptr;
  uint64_t drawn_revision_ = 0;
  std::vector<ShownBitmap> shown_bitmaps_;
};

}  // namespace runtime::web
