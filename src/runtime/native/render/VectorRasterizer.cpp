/*
 * Works out the pixel area that transformed art covers, then paints the art into a new raster of
 * that size and origin. The whole-art and windowed calls differ only in how they choose the area;
 * both end in the same drawing step, and both give an empty raster when the area is empty or too
 * large.
 */
#include "runtime/native/render/VectorRasterizer.h"

#include <cmath>

#include "runtime/native/render/CairoArtPainter.h"
#include "runtime/native/render/RasterSurface.h"
#include "runtime/render/RasterBackend.h"

namespace runtime {

namespace {

// Whole pixels around the art under `m`, any size.
Rectangle paddedBounds(const VectorArt& art, const Matrix& m) {
  if (art.empty()) return {};
  return RasterBackend::paddedPixels(m.apply(art.inkBounds()));
}

Raster drawn(const VectorArt& art, const Matrix& m, const ColorTransform& ct, const Rectangle& px) {
  Raster raster(static_cast<int>(px.width), static_cast<int>(px.height), static_cast<int>(px.x), static_cast<int>(px.y));
  RasterSurface surface(raster);
  cairo_matrix_t cm = CairoArtPainter::toCairo(m);
  // Applied on top of the shift RasterSurface made for the raster's origin, so the art lands at
  // its transformed position less that origin.
  cairo_transform(surface.context(), &cm);
  CairoArtPainter::paint(surface.context(), art, ct);
  return raster;
}

}  // namespace

Rectangle VectorRasterizer::pixelBounds(const VectorArt& art, const Matrix& m) {
  Rectangle px = paddedBounds(art, m);
  // Rasters beyond the side are refused: a runaway scale must not exhaust memory.
  if (!RasterBackend::fitsMaxSide(px)) return {};
  return px;
}

Raster VectorRasterizer::rasterize(const VectorArt& art, const Matrix& m, const ColorTransform& ct) {
  Rectangle px = pixelBounds(art, m);
  if (px.isEmpty()) return {};
  return drawn(art, m, ct, px);
}

Raster VectorRasterizer::rasterizeWithin(const VectorArt& art, const Matrix& m, const ColorTransform& ct,
                                         const PixelRect& window) {
  // The window is cut out before the size check, so art 20000 pixels wide still draws through a
  // window 800 wide.
  Rectangle px = paddedBounds(art, m).intersection(
      {double(window.x0), double(window.y0), double(window.x1 - window.x0), double(window.y1 - window.y0)});
  if (px.isEmpty() || !RasterBackend::fitsMaxSide(px)) return {};
  return drawn(art, m, ct, px);
}

}  // namespace runtime
