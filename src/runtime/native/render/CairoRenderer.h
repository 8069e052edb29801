#pragma once

#include <string>

#include "runtime/core/Result.h"
#include "runtime/render/RetainedRenderer.h"

namespace runtime {

// The retained renderer drawing with cairo and pango (CairoRasterBackend), and saving its
// pictures as PNG.
class CairoRenderer : public RetainedRenderer {
 public:
  explicit CairoRenderer(size_t cache_bytes = kDefaultCacheBytes);

  // Renders a still picture and saves it as a PNG (the headless player's shots).
  Result<void> writeShot(const Stage& stage, const std::string& path);

  // Lets BitmapData::draw draw nodes with cairo.
  static void installBitmapDrawer();
  // Lets BitmapData::draw draw through `renderer` (from its rasters, see drawToBitmap) while
  // it lives, and with cairo after.
  static void installBitmapDrawer(const std::shared_ptr<CairoRenderer>& renderer);
};

}  // namespace runtime
