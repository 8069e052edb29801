/*
 * Draws art, text and finished rasters into pixel buffers. The three rasterize calls hand their
 * arguments on to VectorRasterizer and TextRasterizer and return new rasters. The two paint calls
 * composite one raster onto another through a temporary cairo context over the target's pixels,
 * always setting the clip before any transform or source.
 */
#include "runtime/native/render/CairoRasterBackend.h"

#include "runtime/native/render/CairoArtPainter.h"
#include "runtime/native/render/RasterSurface.h"
#include "runtime/native/render/TextRasterizer.h"
#include "runtime/native/render/VectorRasterizer.h"

namespace runtime {

Raster CairoRasterBackend::rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) {
  return VectorRasterizer::rasterize(art, m, ct);
}

Raster CairoRasterBackend::rasterizeArtWithin(const VectorArt& art, const Matrix& m, const ColorTransform& ct,
                                              const PixelRect& window) {
  return VectorRasterizer::rasterizeWithin(art, m, ct, window);
}

Raster CairoRasterBackend::rasterizeText(const std::string& text, const TextStyle& style, double box_width,
                                         double box_height, const Matrix& m, const ColorTransform& ct) {
  return TextRasterizer::rasterize(text, style, box_width, box_height, m, ct);
}

namespace {

// A context on `target` that paints only inside `clip` (drawing coordinates).
void clipTo(cairo_t* cr, const PixelRect& clip) {
  cairo_rectangle(cr, clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
  cairo_clip(cr);
}

cairo_filter_t filterOf(Sampling s) {
  switch (s) {
    case Sampling::Nearest:
      return CAIRO_FILTER_NEAREST;
    case Sampling::Bilinear:
      return CAIRO_FILTER_BILINEAR;
    case Sampling::Best:
      break;
  }
  // Best ends here with cairo's GOOD filter.
  return CAIRO_FILTER_GOOD;
}

}  // namespace

void CairoRasterBackend::paintAt(Raster& target, const Raster& source, int x, int y, double alpha,
                                 const PixelRect& clip) {
  if (source.empty() || target.empty() || alpha <= 0) return;
  RasterSurface surface(target);
  cairo_t* cr = surface.context();
  clipTo(cr, clip);
  cairo_surface_t* s = RasterSurface::wrap(source);
  // x and y place the source's top-left in the target's drawing coordinates; the source's own
  // origin plays no part.
  cairo_set_source_surface(cr, s, x, y);
  if (alpha >= 1) cairo_paint(cr);
  else cairo_paint_with_alpha(cr, alpha);
  cairo_surface_destroy(s);
}

void CairoRasterBackend::paintTransformed(Raster& target, const Raster& source, const Matrix& m, double alpha,
                                          Sampling sampling, const PixelRect& clip) {
  if (source.empty() || target.empty() || alpha <= 0) return;
  RasterSurface surface(target);
  cairo_t* cr = surface.context();
  // Clipping comes before cairo_transform because the window is given in the target's coordinates;
  // after it, the window would be scaled and turned by `m` too.
  clipTo(cr, clip);
  cairo_surface_t* s = RasterSurface::wrap(source);
  cairo_matrix_t cm = CairoArtPainter::toCairo(m);
  cairo_transform(cr, &cm);
  cairo_set_source_surface(cr, s, 0, 0);
  // The filter belongs to the source pattern, so it can only be set once that pattern is in place.
  cairo_pattern_set_filter(cairo_get_source(cr), filterOf(sampling));
  cairo_rectangle(cr, 0, 0, source.width, source.height);
  if (alpha >= 1) {
    cairo_fill(cr);
  } else {
    // Cairo has no fill with an alpha, so the transformed rectangle becomes a second clip, which
    // intersects the first, and the paint inside it carries the alpha.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_surface_destroy(s);
}

}  // namespace runtime
