/*
 * Finds the whole-pixel area that vector art covers under a matrix, allocates a raster of exactly
 * that area and paints the art into it. Empty art and refused sizes both come out as an empty
 * raster.
 */
#include "runtime/native/render/VectorRasterizer.h"

#include <cmath>

#include "runtime/native/render/CairoArtPainter.h"
#include "runtime/native/render/RasterSurface.h"

namespace runtime {

namespace {

// Rasters beyond this size on a side are refused: a runaway scale must not exhaust memory.
constexpr double kMaxSide = 8192;

}  // namespace

Rectangle VectorRasterizer::pixelBounds(const VectorArt& art, const Matrix& m) {
  if (art.empty()) return {};
  Rectangle r = m.apply(art.inkBounds());
  // Ink from 3.2 to 10.5 gives a left edge of 2 and a width of 11 + 1 - 2 = 10.
  double l = std::floor(r.x) - 1, t = std::floor(r.y) - 1;
  double w = std::ceil(r.right()) + 1 - l, h = std::ceil(r.bottom()) + 1 - t;
  if (!std::isfinite(w) || !std::isfinite(h) || w > kMaxSide || h > kMaxSide) return {};
  return {l, t, w, h};
}

Raster VectorRasterizer::rasterize(const VectorArt& art, const Matrix& m, const ColorTransform& ct) {
  Rectangle px = pixelBounds(art, m);
  if (px.isEmpty()) return {};
  Raster raster(static_cast<int>(px.width), static_cast<int>(px.height), static_cast<int>(px.x), static_cast<int>(px.y));
  RasterSurface surface(raster);
  cairo_matrix_t cm = CairoArtPainter::toCairo(m);
  // Applied after the surface's origin shift, so art coordinates go through the matrix first.
  cairo_transform(surface.context(), &cm);
  CairoArtPainter::paint(surface.context(), art, ct);
  return raster;
}

}  // namespace runtime
