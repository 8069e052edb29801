/*
 * Wraps a raster's pixels as a cairo surface and encodes them to a PNG, reporting failure through
 * `error`.
 */
#include "runtime/native/render/PngWriter.h"

#include <cairo.h>

#include "runtime/native/render/RasterSurface.h"

namespace runtime {

bool PngWriter::write(const Raster& raster, const std::string& path, std::string& error) {
  if (raster.empty()) {
    error = "nothing to save: the image is empty";
    return false;
  }
  cairo_surface_t* s = RasterSurface::wrap(raster);
  cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
  // Destroyed before the status check so both outcomes release it; the pixels stay the raster's.
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace runtime
