#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace runtime {

// Pixels a raster backend keeps on its own side (the page's canvas bitmap of a raster), named by
// a handle the backend gave out. A `Raster` holding one shows it without its pixels ever crossing
// over; they are read over only where the CPU must composite them. Releasing the last handle
// releases the backend's pixels.
class RasterImage {
 public:
  // Per row, the longest run of fully opaque pixels [first, last + 1); an empty run is (0, 0).
  using OpaqueRuns = std::vector<std::pair<int, int>>;

  virtual ~RasterImage() = default;
  // The backend's name for these pixels (the page draws them by it).
  virtual double id() const = 0;
  // Premultiplied 0xAARRGGBB pixels, width * height of them, rows packed.
  virtual void readPixels(int width, int height, uint32_t* out) const = 0;
  // The opaque runs of every row, without reading the pixels over.
  virtual OpaqueRuns opaqueRuns(int width, int height) const = 0;
};

}  // namespace runtime
