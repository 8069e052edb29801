#pragma once

#include <cairo.h>

#include "runtime/render/Raster.h"

namespace runtime {

// A cairo context drawing straight into a raster's pixels, with user space set so that
// drawing coordinates land where the raster's origin says.
class RasterSurface {
 public:
  explicit RasterSurface(Raster& raster);
  ~RasterSurface();
  RasterSurface(const RasterSurface&) = delete;
  RasterSurface& operator=(const RasterSurface&) = delete;

  cairo_t* context() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }

  // A cairo surface over a raster's pixels (for reading as a source); caller destroys it.
  static cairo_surface_t* wrap(const Raster& raster);

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace runtime
