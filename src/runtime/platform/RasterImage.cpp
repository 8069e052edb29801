/*
 * Answers row queries from runs read lazily, a band at a time.
 */
#include "runtime/platform/RasterImage.h"

#include <algorithm>

namespace runtime {

std::pair<int, int> RasterImage::opaqueRun(int width, int height, int y) const {
  if (y < 0 || y >= height) return {0, 0};
  // A new height drops every kept band.
  if (runs_.size() != static_cast<size_t>(height)) {
    runs_.assign(static_cast<size_t>(height), {0, 0});
    band_known_.assign(static_cast<size_t>((height + kRunBand - 1) / kRunBand), false);
  }
  size_t band = static_cast<size_t>(y / kRunBand);
  if (!band_known_[band]) {
    // For height 300, row 290 falls in band 2: first is 256 and rows is 44.
    int first = static_cast<int>(band) * kRunBand, rows = std::min(kRunBand, height - first);
    OpaqueRuns read = opaqueRuns(width, first, rows);
    // Fits the backend's answer to the band, so the copy stays inside runs_.
    read.resize(static_cast<size_t>(rows));
    std::copy(read.begin(), read.end(), runs_.begin() + first);
    band_known_[band] = true;
    rows_summed_ += rows;
  }
  return runs_[static_cast<size_t>(y)];
}

}  // namespace runtime
