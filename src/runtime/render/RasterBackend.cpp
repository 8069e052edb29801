#include "runtime/render/RasterBackend.h"

#include "runtime/render/Compositor.h"

namespace runtime {

void RasterBackend::paintAt(Raster& target, const Raster& source, int x, int y, double alpha, const PixelRect& clip) {
  Compositor::over(target, source, x, y, alpha, clip);
}

void RasterBackend::paintTransformed(Raster& target, const Raster& source, const Matrix& m, double alpha,
                                     Sampling sampling, const PixelRect& clip) {
  Compositor::overTransformed(target, source, m, alpha, sampling != Sampling::Nearest, clip);
}

}  // namespace runtime
