#pragma once

#include "runtime/render/RasterBackend.h"

namespace runtime {

// The raster backend over cairo and pango: art through CairoArtPainter, text through
// TextRasterizer, transformed rasters (bitmaps) through cairo's filters. Compositing goes
// through pixman too: its vector code paints a frame about four times faster than the
// portable compositor, with the same results.
class CairoRasterBackend : public RasterBackend {
 public:
  Raster rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) override;
  Raster rasterizeArtWithin(const VectorArt& art, const Matrix& m, const ColorTransform& ct,
                            const PixelRect& window) override;
  Raster rasterizeText(const std::string& text, const TextStyle& style, double box_width, double box_height,
                       const Matrix& m, const ColorTransform& ct) override;
  void paintAt(Raster& target, const Raster& source, int x, int y, double alpha, const PixelRect& clip) override;
  void paintTransformed(Raster& target, const Raster& source, const Matrix& m, double alpha, Sampling sampling,
                        const PixelRect& clip) override;
};

}  // namespace runtime
