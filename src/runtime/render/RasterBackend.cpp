/*
 * Default drawing operations for backends that supply only art and text rasterizing, built on the
 * portable Compositor. Cropping draws the whole art and copies out a window, while painting
 * several rasters goes through the virtual paintAt, so a backend's own version of it is used there
 * too.
 */
#include "runtime/render/RasterBackend.h"

#include <cmath>

#include "runtime/render/Compositor.h"

namespace runtime {

Rectangle RasterBackend::paddedPixels(const Rectangle& r) {
  // A span from 2.3 to 5.1 gives l = 1 and w = 6, so pixels 1 up to 7.
  double l = std::floor(r.x) - 1, t = std::floor(r.y) - 1;
  double w = std::ceil(r.right()) + 1 - l, h = std::ceil(r.bottom()) + 1 - t;
  if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(w) || !std::isfinite(h)) return {};
  return {l, t, w, h};
}

Raster RasterBackend::rasterizeArtWithin(const VectorArt& art, const Matrix& m, const ColorTransform& ct,
                                         const PixelRect& window) {
  Raster whole = rasterizeArt(art, m, ct);
  PixelRect kept = Compositor::extentOf(whole).intersection(window);
  if (kept.empty()) return {};
  // The part takes the kept corner as its origin, so art at 10..50 cropped to 30..100 stays at
  // 30..50 when placed.
  Raster part(kept.x1 - kept.x0, kept.y1 - kept.y0, kept.x0, kept.y0);
  Compositor::over(part, whole, whole.originX, whole.originY, 1, kept);
  return part;
}

Raster RasterBackend::createRaster(int w, int h, int origin_x, int origin_y) { return Raster(w, h, origin_x, origin_y); }

void RasterBackend::paintAt(Raster& target, const Raster& source, int x, int y, double alpha, const PixelRect& clip) {
  Compositor::over(target, source, x, y, alpha, clip);
}

void RasterBackend::paintTransformed(Raster& target, const Raster& source, const Matrix& m, double alpha,
                                     Sampling sampling, const PixelRect& clip) {
  Compositor::overTransformed(target, source, m, alpha, sampling != Sampling::Nearest, clip);
}

void RasterBackend::paintAllAt(Raster& target, const std::vector<Placed>& sources) {
  // Sources are painted in list order, later ones on top, and each raster pointer must be set.
  PixelRect all = Compositor::extentOf(target);
  for (const Placed& p : sources) paintAt(target, *p.raster, p.x, p.y, p.alpha, all);
}

std::shared_ptr<const RasterImage> RasterBackend::keptPicture(int, int, uint32_t, const std::vector<Placed>&) {
  return nullptr;
}

}  // namespace runtime
