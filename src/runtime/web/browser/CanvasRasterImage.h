#pragma once

#include "runtime/platform/RasterImage.h"

namespace runtime::web {

// A raster's pixels kept by the page: the canvas it was drawn on, under an id the page gave
// (js/library_dressup.js). The GPU compositor uploads its texture from there; the pixels cross
// into the program only when read, and the page lets the canvas go with the last handle.
class CanvasRasterImage : public RasterImage {
 public:
  explicit CanvasRasterImage(double id) : id_(id) {}
  ~CanvasRasterImage() override;
  CanvasRasterImage(const CanvasRasterImage&) = delete;
  CanvasRasterImage& operator=(const CanvasRasterImage&) = delete;

  double id() const override { return id_; }
  void readPixels(int width, int height, uint32_t* out) const override;

 protected:
  OpaqueRuns opaqueRuns(int width, int first, int rows) const override;

 private:
  double id_;
};

}  // namespace runtime::web
