#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/Class.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"

namespace runtime {

class DisplayObject;
class RasterImage;

// Pixels as 0xAARRGGBB (not premultiplied), row by row.
class BitmapData : public Object {
  RT_OBJECT(BitmapData, Object)

  BitmapData() = default;
  BitmapData(int width, int height, bool transparent = true, uint32_t fill_argb = 0xFFFFFFFF);

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  // 0xRRGGBB; 0 outside the bitmap.
  uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
  uint32_t getPixel32(int x, int y) const;
  void setPixel32(int x, int y, uint32_t argb);
  // Writable access counts as a change.
  std::vector<uint32_t>& pixels() {
    fetchKept();
    ++version_;
    filled_.reset();
    return pixels_;
  }
  const std::vector<uint32_t>& pixels() const {
    fetchKept();
    return pixels_;
  }

  // The colour every pixel has had since the bitmap was made (none once anything was written).
  std::optional<uint32_t> untouchedFill() const { return filled_; }
  // The pixels of an opaque bitmap are now those the renderer's backend keeps on its side (a
  // page's canvas): they are read over the first time they are asked for.
  void keepElsewhere(std::shared_ptr<const RasterImage> image);
  // The backend's pixels, while they are only there.
  const std::shared_ptr<const RasterImage>& keptImage() const { return kept_; }

  // Draws a node (and its subtree) into the bitmap through the installed renderer.
  void draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform* color = nullptr,
            bool smoothing = false);

  // Moves on at every change of the pixels, so a renderer knows when to upload them again.
  uint64_t version() const { return version_; }

  using Drawer = std::function<void(BitmapData&, const DisplayObject&, const Matrix&, const ColorTransform*, bool)>;
  // The renderer backend installs how nodes are drawn into bitmaps.
  static void setDrawer(Drawer drawer);
  static bool hasDrawer();

 private:
  void fetchKept() const;

  int width_ = 0;
  int height_ = 0;
  bool transparent_ = true;
  mutable std::vector<uint32_t> pixels_;
  mutable std::shared_ptr<const RasterImage> kept_;
  std::optional<uint32_t> filled_;
  uint64_t version_ = 0;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace runtime
