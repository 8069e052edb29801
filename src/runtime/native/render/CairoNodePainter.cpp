/*
 * Paints a display tree recursively onto a cairo context. paint sends a plain node directly to
 * paintContent, while a node with filters or a mask first becomes a raster in renderLayer and is
 * then placed as an image. paintContent calls paint for the children of a container, so nested
 * effects are handled at their own level. The set of mask nodes is gathered beforehand and passed
 * down unchanged, which keeps masks from being drawn as ordinary children.
 */
#include "runtime/native/render/CairoNodePainter.h"

#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/native/render/CairoArtPainter.h"
#include "runtime/native/render/RasterSurface.h"
#include "runtime/native/render/TextRasterizer.h"
#include "runtime/render/GlowEffect.h"
#include "runtime/render/RenderContent.h"

namespace runtime {

namespace {

// Hidden nodes are walked as well. The pointers in the set serve only for identity and keep no
// node alive.
void collectMasks(const DisplayObject& node, CairoNodePainter::NodeSet& out) {
  if (auto m = node.mask()) out.insert(m.get());
  if (auto* c = dynamic_cast<const DisplayContainer*>(&node))
    for (const auto& child : c->children()) collectMasks(*child, out);
}

GlowStyle styleOf(const GlowFilter& f) {
  return {f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner, f.knockout};
}

// Every painted pixel of a mask counts fully, whatever its colour or transparency.
ColorTransform coverageOnly() {
  ColorTransform t;
  t.alphaMultiplier = 0;
  t.alphaOffset = 255;
  return t;
}

// Rounds outwards to whole pixels and adds one pixel on each side. A span from 2.4 to 7.4 becomes
// 1 to 9, so its width is 8.
Rectangle pixelArea(const Rectangle& r) {
  double l = std::floor(r.x) - 1, t = std::floor(r.y) - 1;
  return {l, t, std::ceil(r.right()) + 1 - l, std::ceil(r.bottom()) + 1 - t};
}

void paintBitmap(cairo_t* cr, const Bitmap& bitmap, const Matrix& m, const ColorTransform& ct) {
  const BitmapDataPtr& data = bitmap.bitmapData();
  if (!data || data->width() == 0 || data->height() == 0) return;
  Raster pixels = CairoNodePainter::rasterOf(*data, ct);
  cairo_surface_t* s = RasterSurface::wrap(pixels);
  cairo_save(cr);
  cairo_matrix_t cm = CairoArtPainter::toCairo(m);
  cairo_transform(cr, &cm);
  cairo_set_source_surface(cr, s, 0, 0);
  // The filter belongs to the current source pattern, so it can be set only after the surface has
  // become the source.
  cairo_pattern_set_filter(cairo_get_source(cr), bitmap.smoothing() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, data->width(), data->height());
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

}  // namespace

CairoNodePainter::NodeSet CairoNodePainter::masksIn(const DisplayObject& root) {
  NodeSet out;
  collectMasks(root, out);
  return out;
}

Raster CairoNodePainter::rasterOf(const BitmapData& data, const ColorTransform& ct) {
  return Raster::fromStraight(data.pixels(), data.width(), data.height(), ct);
}

Matrix CairoNodePainter::maskMatrix(const DisplayObject& node, const DisplayObject& mask, const Matrix& m) {
  // Read from right to left: mask coordinates go to the space both nodes share, from there into
  // the node's own coordinates, then through `m`. With an unscaled node at x = 100, its mask at x
  // = 130 and `m` the identity, the mask lands at x = 30.
  return m * node.concatenatedMatrix().inverted() * mask.concatenatedMatrix();
}

void CairoNodePainter::paintContent(cairo_t* cr, const DisplayObject& node, const Matrix& m, const ColorTransform& ct,
                                    const NodeSet& masks) {
  if (auto* c = dynamic_cast<const DisplayContainer*>(&node)) {
    for (const auto& child : c->children()) {
      // Only children are tested against the mask set, not the node itself, which is what lets
      // renderLayer draw a mask by passing it in directly.
      if (!child->visible() || masks.count(child.get())) continue;
      paint(cr, *child, m * child->matrix(), RenderContent::colorOf(*child, ct), masks);
    }
  } else if (auto* shape = dynamic_cast<const Shape*>(&node)) {
    if (auto art = RenderContent::artOf(shape->graphic())) {
      cairo_save(cr);
      cairo_matrix_t cm = CairoArtPainter::toCairo(m);
      cairo_transform(cr, &cm);
      CairoArtPainter::paint(cr, *art, ct);
      cairo_restore(cr);
    }
  } else if (auto* text = dynamic_cast<const TextField*>(&node)) {
    cairo_save(cr);
    cairo_matrix_t cm = CairoArtPainter::toCairo(m);
    cairo_transform(cr, &cm);
    TextRasterizer::paint(cr, text->text(), RenderContent::textStyleOf(*text), text->boxWidth(), text->boxHeight(), ct);
    cairo_restore(cr);
  } else if (auto* bitmap = dynamic_cast<const Bitmap*>(&node)) {
    paintBitmap(cr, *bitmap, m, ct);
  }
}

Raster CairoNodePainter::renderLayer(const DisplayObject& node, const Matrix& m, const ColorTransform& ct,
                                     const NodeSet& masks) {
  // The order is content, then filters, then mask, so a glow is cut by the mask as well.
  Rectangle area = m.apply(node.localBounds(true));
  int reachX = 0, reachY = 0;
  for (const auto& f : node.filters())
    if (auto* g = dynamic_cast<const GlowFilter*>(f.get())) {
      // Reaches add up because each glow spreads the result of the one before: 6 and 4 pixels
      // widen the area by 10 on every side, 20 in total width.
      reachX += GlowEffect::reachX(styleOf(*g));
      reachY += GlowEffect::reachY(styleOf(*g));
    }
  area = {area.x - reachX, area.y - reachY, area.width + 2 * reachX, area.height + 2 * reachY};
  std::shared_ptr<DisplayObject> mask = node.mask();
  Matrix maskAt;
  if (mask) {
    maskAt = maskMatrix(node, *mask, m);
    // Nothing outside the mask survives, so the raster need not extend past it.
    area = area.intersection(maskAt.apply(mask->localBounds(true)));
  }
  Rectangle px = pixelArea(area);
  // An area without size, or one with a side above 8192 pixels, yields an empty raster, and paint
  // then draws nothing for the node.
  if (area.isEmpty() || px.width > 8192 || px.height > 8192) return {};

  Raster layer(static_cast<int>(px.width), static_cast<int>(px.height), static_cast<int>(px.x), static_cast<int>(px.y));
  {
    RasterSurface surface(layer);
    paintContent(surface.context(), node, m, ct, masks);
  }
  for (const auto& f : node.filters())
    if (auto* g = dynamic_cast<const GlowFilter*>(f.get())) layer = GlowEffect::apply(layer, styleOf(*g));
  if (mask) {
    // The mask's coverage, then only what lies under it is kept.
    Raster coverage(layer.width, layer.height, layer.originX, layer.originY);
    {
      RasterSurface surface(coverage);
      paintContent(surface.context(), *mask, maskAt, coverageOnly(), masks);
    }
    RasterSurface surface(layer);
    cairo_surface_t* cov = RasterSurface::wrap(coverage);
    // DEST_IN multiplies the layer by the coverage alpha: a layer alpha of 200 under coverage 128
    // ends near 100, and under coverage 0 the pixel is cleared.
    cairo_set_operator(surface.context(), CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_surface(surface.context(), cov, coverage.originX, coverage.originY);
    cairo_paint(surface.context());
    cairo_surface_destroy(cov);
  }
  return layer;
}

void CairoNodePainter::paint(cairo_t* cr, const DisplayObject& node, const Matrix& m, const ColorTransform& ct,
                             const NodeSet& masks) {
  if (node.filters().empty() && !node.mask()) {
    paintContent(cr, node, m, ct, masks);
    return;
  }
  // The layer is made in this context's device pixels so that it lands on whole pixels.
  cairo_matrix_t user;
  cairo_get_matrix(cr, &user);
  // Cairo's xx, yx, xy, yy, x0, y0 correspond to a, b, c, d, tx, ty in that order.
  Matrix toDevice{user.xx, user.yx, user.xy, user.yy, user.x0, user.y0};
  Raster layer = renderLayer(node, toDevice * m, ct, masks);
  if (layer.empty()) return;
  cairo_surface_t* s = RasterSurface::wrap(layer);
  cairo_save(cr);
  // The raster already contains the context's transform; leaving it active would apply it twice.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, s, layer.originX, layer.originY);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

}  // namespace runtime

