/*
 * Fetches the pixels or opaque runs of a canvas on the page by its id, and releases that canvas on
 * destruction.
 */
#include "runtime/web/browser/CanvasRasterImage.h"

#include <cstddef>
#include <vector>

#include "runtime/web/RgbaPixels.h"
#include "runtime/web/browser/CanvasCalls.h"

namespace runtime::web {

CanvasRasterImage::~CanvasRasterImage() { dressup_raster_release(id_); }

void CanvasRasterImage::readPixels(int width, int height, uint32_t* out) const {
  // The page's bytes land in `out` itself and are reordered there, so it must hold width * height
  // words.
  dressup_raster_read(id_, reinterpret_cast<uint8_t*>(out));
  RgbaPixels::rgbaToPixelsInPlace(out, static_cast<size_t>(width) * height);
}

RasterImage::OpaqueRuns CanvasRasterImage::opaqueRuns(int, int first, int rows) const {
  // Two numbers a row, first and second end side by side.
  std::vector<int> ends(static_cast<size_t>(rows) * 2, 0);
  dressup_raster_opaque_runs(id_, first, rows, ends.data());
  OpaqueRuns runs(static_cast<size_t>(rows));
  for (size_t y = 0; y < runs.size(); ++y) runs[y] = {ends[2 * y], ends[2 * y + 1]};
  return runs;
}

}  // namespace runtime::web
