#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/geom/Matrix.h"
#include "runtime/render/PixelRect.h"
#include "runtime/render/Raster.h"

namespace runtime {

class DisplayObject;

// Opaque rasters that covered much of the last frame (a cover over the stage), and whether an
// area lies wholly under one of them. The renderer puts off drawing what is hidden, so a screen
// built under a cover is drawn over several frames instead of one. What it relied on is checked
// once the frame's walk is done: the occluder must be drawn again and still cover those areas.
class Occluders {
 public:
  // A raster as a draw op shows it: `place` maps its pixel grid to stage pixels (a whole-pixel
  // translation for a raster at rest).
  struct Shown {
    const DisplayObject* node = nullptr;
    std::shared_ptr<const Raster> raster;
    Matrix place;
    bool exact = true;  // copied pixel for pixel, not filtered
  };

  // Takes the occluders for a frame (the top-most first).
  void reset(std::vector<Shown> occluders, const PixelRect& frame);
  void clear() { occluders_.clear(); }
  // Whether `area` (stage pixels) is hidden wherever it lies on the frame by an occluder still
  // to be walked past in this frame.
  bool hides(const PixelRect& area);
  // Notes that the walk reached `node`: what comes after it lies above it.
  void passed(const DisplayObject* node);
  // Lets go of the node's raster as an occluder: the walk is at the node, so it hides nothing
  // walked after it.
  void forget(const DisplayObject* node);
  // Whether `shown` paints every pixel of `area` (stage pixels) opaque; the rows' opaque runs of
  // its raster are worked out once and kept while the raster lives (by its image for pixels the
  // backend keeps, only for the bands of rows asked, shared by every Occluders).
  bool covers(const Shown& shown, const PixelRect& area);
  // Whether every occluder relied on still covers what it was relied on for, as shown now.
  // `now` finds a node's draw op of this frame (null node when it has none).
  template <class Find>
  bool held(Find now) {
    for (const Occluder& o : occluders_) {
      if (o.hidden.empty()) continue;
      Shown shown = now(o.shown.node);
      if (!shown.node) return false;
      for (const PixelRect& area : o.hidden)
        if (!covers(shown, area)) return false;
    }
    return true;
  }

 private:
  struct Occluder {
    Shown shown;
    bool passed = false;
    std::vector<PixelRect> hidden;  // areas it was relied on to hide
  };
  // Per row, the longest run of fully opaque pixels [first, last + 1); an empty run is (0, 0).
  using Runs = RasterImage::OpaqueRuns;
  const Runs& runsOf(const std::shared_ptr<const Raster>& raster);
  std::pair<int, int> runAt(const std::shared_ptr<const Raster>& raster, int y);

  struct KnownRuns {
    std::weak_ptr<const Raster> raster;
    Runs runs;
  };
  std::vector<Occluder> occluders_;
  PixelRect frame_;
  std::unordered_map<const Raster*, KnownRuns> runs_;
};

}  // namespace runtime
