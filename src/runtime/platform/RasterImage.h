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
  // Rows whose runs are worked out together: a cover asked about a few tiles reads those rows only.
  static constexpr int kRunBand = 128;

  virtual ~RasterImage() = default;
  // The backend's name for these pixels (the page draws them by it).
  virtual double id() const = 0;
  // Premultiplied 0xAARRGGBB pixels, width * height of them, rows packed.
  virtual void readPixels(int width, int height, uint32_t* out) const = 0;
  // The opaque run of row `y` of the image (`width` x `height` pixels). The band of rows it lies in
  // is summed up by the backend the first time one of its rows is asked, and kept: the pixels of a
  // raster shown never change, so every user of the image (the renderer's occluders, the page's
  // draw list) shares one reading.
  std::pair<int, int> opaqueRun(int width, int height, int y) const;
  // How many rows were summed up so far (a backend's reads, for tests).
  int rowsSummedUp() const { return rows_summed_; }

 protected:
  // The opaque runs of rows [first, first + rows), without reading the pixels over.
  virtual OpaqueRuns opaqueRuns(int width, int first, int rows) const = 0;

 private:
  mutable OpaqueRuns runs_;
  mutable std::vector<bool> band_known_;
  mutable int rows_summed_ = 0;
};

}  // namespace runtime
