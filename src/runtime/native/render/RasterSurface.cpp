#include "runtime/native/render/RasterSurface.h"

namespace runtime {

RasterSurface::RasterSurface(Raster& raster)
    : surface_(cairo_image_surface_create_for_data(raster.data(), CAIRO_FORMAT_ARGB32, raster.width, raster.height,
                                                   raster.stride())),
      cr_(cairo_create(surface_)) {
  cairo_translate(cr_, -raster.originX, -raster.originY);
}

RasterSurface::~RasterSurface() {
  cairo_destroy(cr_);
  cairo_surface_flush(surface_);
  cairo_surface_destroy(surface_);
}

cairo_surface_t* RasterSurface::wrap(const Raster& raster) {
  // Cairo only reads from a source surface; the const_cast is for its C signature.
  return cairo_image_surface_create_for_data(const_cast<uint8_t*>(raster.data()), CAIRO_FORMAT_ARGB32, raster.width,
                                             raster.height, raster.stride());
}

}  // namespace runtime
