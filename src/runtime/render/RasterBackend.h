#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/art/VectorArt.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/render/PixelRect.h"
#include "runtime/render/Raster.h"
#include "runtime/render/Sampling.h"
#include "runtime/render/TextStyle.h"

namespace runtime {

// What the retained renderer needs of a drawing library: vector art and text turned into
// rasters. Every call makes or paints one whole raster, so an implementation over a canvas
// API (one path object, one read of the pixels) pays its call overhead once per raster.
//
// Matrices map the content's own coordinates to pixels of the drawing coordinates; a raster
// made by the backend is just large enough for its content and its origin is the
// whole-pixel position of its top-left corner there. Colour transforms act on paint
// colours (alpha included), so a tint recolours and keeps transparency. Rasters are
// premultiplied ARGB32. A raster that would be wider or higher than kMaxSide is not made:
// the answer is an empty raster.
class RasterBackend {
 public:
  static constexpr int kMaxSide = 8192;
  // The whole pixels a raster of `area` (drawing coordinates) takes: around it, with a pixel of
  // room for smoothing; empty when the area is not finite. Any size: see fitsMaxSide.
  static Rectangle paddedPixels(const Rectangle& area);
  // Whether a raster of those pixels may be made: no side past kMaxSide.
  static bool fitsMaxSide(const Rectangle& pixels) { return pixels.width <= kMaxSide && pixels.height <= kMaxSide; }

  virtual ~RasterBackend() = default;

  virtual Raster rasterizeArt(const VectorArt& art, const Matrix& m, const ColorTransform& ct) = 0;
  // Only the part of the art's raster inside `window` (pixels of the drawing coordinates): for
  // art far larger than the stage. The pixels are those rasterizeArt gives there. The default
  // crops rasterizeArt's raster; a backend that can clip its drawing should.
  virtual Raster rasterizeArtWithin(const VectorArt& art, const Matrix& m, const ColorTransform& ct,
                                    const PixelRect& window);
  // A text field's text in a box whose top-left is (0, 0) of the text's coordinates (a box
  // width of 0 fits the box to the text, a box height above 0 clips to it).
  virtual Raster rasterizeText(const std::string& text, const TextStyle& style, double box_width, double box_height,
                               const Matrix& m, const ColorTransform& ct) = 0;

  // A transparent raster of w x h pixels at (origin_x, origin_y), for a layer's content to be
  // painted into (paintAt, paintTransformed). The default is pixels here; a backend that keeps
  // rasters may keep it on its side and paint into it there.
  virtual Raster createRaster(int w, int h, int origin_x, int origin_y);
  // Paints `source` over `target` with its top-left pixel at (x, y), within `clip`.
  // The default is the portable compositor.
  virtual void paintAt(Raster& target, const Raster& source, int x, int y, double alpha, const PixelRect& clip);
  // Paints `source` over `target` under `m` (from the source's pixel grid to the target's
  // drawing coordinates), read as `sampling` says, within `clip`. The default is the portable
  // compositor (bilinear for both filtered samplings).
  virtual void paintTransformed(Raster& target, const Raster& source, const Matrix& m, double alpha,
                                Sampling sampling, const PixelRect& clip);

  // A raster laid with its top-left pixel at (x, y) of the target's drawing coordinates.
  struct Placed {
    const Raster* raster = nullptr;
    int x = 0;
    int y = 0;
    double alpha = 1;
  };
  // Paints each of `sources` over `target` in turn, within the target (a picture of the stage).
  // The default paints them one by one (paintAt); a backend that keeps rasters on its side
  // composites them there and reads only the result.
  virtual void paintAllAt(Raster& target, const std::vector<Placed>& sources);
  // A w x h picture of the opaque colour `fill` (0xFFRRGGBB) with `sources` laid over it as
  // paintAllAt lays them, kept on the backend's side: its pixels cross only if they are read
  // (a save the page encodes never reads them). Null where the backend keeps no pixels (the
  // default); the caller then paints with paintAllAt.
  virtual std::shared_ptr<const RasterImage> keptPicture(int w, int h, uint32_t fill,
                                                         const std::vector<Placed>& sources);
};

}  // namespace runtime
