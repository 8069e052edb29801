/*
 * Wraps the raster's own pixels as a cairo surface and has cairo encode them; an empty raster or a
 * failed write comes back as a Failure with its reason.
 */
#include "runtime/native/render/PngWriter.h"

#include <cairo.h>

#include "runtime/native/render/RasterSurface.h"

namespace runtime {

Result<void> PngWriter::write(const Raster& raster, const std::string& path) {
  if (raster.empty()) return Failure{"nothing to save: the image is empty"};
  cairo_surface_t* s = RasterSurface::wrap(raster);
  cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS) return Failure{"cannot write " + path + ": " + cairo_status_to_string(status)};
  return {};
}

}  // namespace runtime
