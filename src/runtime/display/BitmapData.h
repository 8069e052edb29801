#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/Class.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"

namespace runtime {

class DisplayObject;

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
    ++version_;
    return pixels_;
  }
  const std::vector<uint32_t>& pixels() const { return pixels_; }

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
  int width_ = 0;
  int height_ = 0;
  bool transparent_ = true;
  std::vector<uint32_t> pixels_;
  uint64_t version_ = 0;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace runtime
