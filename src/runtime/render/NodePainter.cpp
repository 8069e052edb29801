/*
 * Paints a display tree into a raster by recursion: paint draws a plain node straight into the
 * target, while a node with filters or a mask goes through a layer of its own. Containers call
 * paint again for each child, so layers can nest. For such layers, layerContent sizes and draws
 * the content and finishLayer then adds the glows and cuts to the mask. The set of mask objects is
 * passed all the way down so that masks are not painted as ordinary children.
 */
#include "runtime/render/NodePainter.h"

#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Compositor.h"
#include "runtime/render/GlowEffect.h"
#include "runtime/render/RenderContent.h"

namespace runtime {

namespace {

// The set holds plain pointers that own nothing, so it must not be used after the masks are gone.
void collectMasks(const DisplayObject& node, NodePainter::NodeSet& out) {
  if (auto m = node.mask()) out.insert(m.get());
  if (auto* c = node.asContainer())
    for (const auto& child : c->children()) collectMasks(*child, out);
}

GlowStyle styleOf(const GlowFilter& f) {
  return {f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner, f.knockout};
}

// Every painted pixel of a mask counts fully, whatever its colour or transparency.
ColorTransform coverageOnly() {
  // Any alpha a becomes a * 0 + 255, which is full.
  ColorTransform t;
  t.alphaMultiplier = 0;
  t.alphaOffset = 255;
  return t;
}

}  // namespace

NodePainter::NodeSet NodePainter::masksIn(const DisplayObject& root) {
  NodeSet out;
  collectMasks(root, out);
  return out;
}

Raster NodePainter::rasterOf(const BitmapData& data, const ColorTransform& ct) {
  return Raster::fromStraight(data.pixels(), data.width(), data.height(), ct);
}

// Read from right to left: the mask's own space to the space both nodes share, from there into the
// node's space, then through m to the target. The mask may thus sit elsewhere in the tree than the
// node.
Matrix NodePainter::maskMatrix(const DisplayObject& node, const DisplayObject& mask, const Matrix& m) {
  return m * node.concatenatedMatrix().inverted() * mask.concatenatedMatrix();
}

void NodePainter::paintRaster(Raster& target, const Raster& raster) {
  if (!raster.empty())
    backend_.paintAt(target, raster, raster.originX, raster.originY, 1, Compositor::extentOf(target));
}

void NodePainter::paintLeaf(Raster& target, const DisplayObject& node, const Matrix& m, const ColorTransform& ct) {
  if (auto* shape = dynamic_cast<const Shape*>(&node)) {
    if (auto art = RenderContent::artOf(shape->graphic()); art && !art->empty())
      paintRaster(target, backend_.rasterizeArt(*art, m, ct));
  } else if (auto* text = dynamic_cast<const TextField*>(&node)) {
    if (!text->text().empty())
      paintRaster(target, backend_.rasterizeText(text->text(), RenderContent::textStyleOf(*text), text->boxWidth(),
                                                 text->boxHeight(), m, ct));
  } else if (auto* bitmap = dynamic_cast<const Bitmap*>(&node)) {
    const BitmapDataPtr& data = bitmap->bitmapData();
    if (!data || data->width() == 0 || data->height() == 0) return;
    // The colour transform is already in the pixels from rasterOf, hence the plain alpha of 1.
    backend_.paintTransformed(target, rasterOf(*data, ct), m, 1, bitmap->smoothing() ? Sampling::Best : Sampling::Nearest,
                              Compositor::extentOf(target));
  }
}

void NodePainter::paintContent(Raster& target, const DisplayObject& node, const Matrix& m, const ColorTransform& ct,
                               const NodeSet& masks) {
  if (auto* c = node.asContainer()) {
    for (const auto& child : c->children()) {
      if (!child->visible() || masks.count(child.get())) continue;
      paint(target, *child, m * child->matrix(), RenderContent::colorOf(*child, ct), masks);
    }
  } else {
    paintLeaf(target, node, m, ct);
  }
}

Raster NodePainter::layerContent(const DisplayObject& node, const FilterList& filters, const Matrix& m,
                                 const ColorTransform& ct, const NodeSet& masks) {
  Rectangle area = m.apply(node.localBounds(true));
  int reachX = 0, reachY = 0;
  for (const auto& f : filters)
    if (auto* g = dynamic_cast<const GlowFilter*>(f.get())) {
      // Reaches add up because each glow runs on the output of the one before.
      reachX += GlowEffect::reachX(styleOf(*g));
      reachY += GlowEffect::reachY(styleOf(*g));
    }
  // With reaches of 3 and 6, x = 10 and width = 20 become x = 1 and width = 38.
  area = {area.x - reachX, area.y - reachY, area.width + 2 * reachX, area.height + 2 * reachY};
  // finishLayer drops what lies outside the mask, so no pixels are set aside for it.
  if (std::shared_ptr<DisplayObject> mask = node.mask())
    area = area.intersection(maskMatrix(node, *mask, m).apply(mask->localBounds(true)));
  Rectangle px = RasterBackend::paddedPixels(area);
  // An empty raster stands for nothing to draw; finishLayer and paintRaster both accept it.
  if (area.isEmpty() || px.isEmpty() || !RasterBackend::fitsMaxSide(px)) return {};

  // The origin places the layer in the target's coordinates, so the content is painted with m
  // unchanged.
  Raster layer = backend_.createRaster(static_cast<int>(px.width), static_cast<int>(px.height), static_cast<int>(px.x),
                                       static_cast<int>(px.y));
  paintContent(layer, node, m, ct, masks);
  return layer;
}

Raster NodePainter::finishLayer(Raster layer, const DisplayObject& node, const FilterList& filters, const Matrix& m,
                                const NodeSet& masks) {
  if (layer.empty()) return layer;
  for (const auto& f : filters)
    if (auto* g = dynamic_cast<const GlowFilter*>(f.get())) layer = GlowEffect::apply(layer, styleOf(*g));
  // This comes after the glows, so the mask cuts them too, and the coverage takes the size and
  // origin they left the layer with.
  if (std::shared_ptr<DisplayObject> mask = node.mask()) {
    // The mask's coverage, then only what lies under it is kept.
    Raster coverage(layer.width, layer.height, layer.originX, layer.originY);
    // Calling paintContent rather than paint leaves out the mask's own filters and mask; its
    // visible flag is not looked at either.
    paintContent(coverage, *mask, maskMatrix(node, *mask, m), coverageOnly(), masks);
    Compositor::destIn(layer, coverage);
  }
  return layer;
}

void NodePainter::paint(Raster& target, const DisplayObject& node, const Matrix& m, const ColorTransform& ct,
                        const NodeSet& masks) {
  if (node.filters().empty() && !node.mask()) {
    paintContent(target, node, m, ct, masks);
    return;
  }
  // The layer is made in the target's pixels, so that it lands on whole pixels.
  paintRaster(target, renderLayer(node, m, ct, masks));
}

}  // namespace runtime
