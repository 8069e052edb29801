#pragma once

#include "runtime/render/RasterBackend.h"

namespace runtime::web {

// The retained renderer's drawing library in the browser: vector art through Path2D with
// canvas gradients and strokes, text through fillText in the page's fonts, each raster on a
// canvas of its own that the page keeps and shows (CanvasRasterImage). Where the program
// composites (layers, masks, glows, the page without the GPU) it is the portable compositor,
// over pixels read once from the page.
class CanvasRasterBackend : public RasterBackend {
 public:
  Raster rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) override;
  Raster rasterizeArtWithin(const VectorArt& art, const Matrix& m, const ColorTransform& ct,
                            const PixelRect& window) override;
  Raster rasterizeText(const std::string& text, const TextStyle& style, double box_width, double box_height,
                       const Matrix& m, const ColorTransform& ct) override;
  // Layers are canvases the page keeps too: rasters are painted into them there, and what the
  // program must change itself (a glow, a mask) reads them over first.
  Raster createRaster(int w, int h, int origin_x, int origin_y) override;
  void paintAt(Raster& target, const Raster& source, int x, int y, double alpha, const PixelRect& clip) override;
  void paintTransformed(Raster& target, const Raster& source, const Matrix& m, double alpha, Sampling sampling,
                        const PixelRect& clip) override;
  // A picture of the stage is composited on the page from the canvases it keeps, and read once.
  void paintAllAt(Raster& target, const std::vector<Placed>& sources) override;

 private:
  // paddedPixels as whole pixels (empty when not finite or far out of int range).
  static PixelRect coveredPixels(const Rectangle& r);
  // The same, empty past kMaxSide.
  static PixelRect pixelArea(const Rectangle& r);
  static bool fits(const PixelRect& area);
  // The art drawn into a raster of `area` (drawing coordinates); empty past kMaxSide.
  static Raster drawArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct, const PixelRect& area);
  // Paints `source` into the page's canvas of `target` under `m` (source pixels to the target's).
  static void paintOnPage(Raster& target, const Raster& source, const Matrix& m, double alpha, bool smooth,
                          const PixelRect& clip);
  // Ends the raster begun for `area`: a handle to the page's canvas.
  static Raster kept(const PixelRect& area);
};

}  // namespace runtime::web
