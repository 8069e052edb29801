/*
 * Places a shared BitmapData in the display tree, with its bounds and hit area taken from the size
 * of the data.
 */
#pragma once

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace runtime {

// A leaf that shows bitmap data.
class Bitmap : public DisplayObject {
  RT_OBJECT(Bitmap, DisplayObject)

  Bitmap() = default;
  explicit Bitmap(BitmapDataPtr data, bool smoothing = false) : data_(std::move(data)), smoothing_(smoothing) {}

  const BitmapDataPtr& bitmapData() const { return data_; }
  void setBitmapData(BitmapDataPtr d) {
    data_ = std::move(d);
    invalidate();
  }
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool s) { smoothing_ = s; }

  Rectangle localBounds(bool) const override {
    // The flag for strokes is ignored because a bitmap has none.
    return data_ ? Rectangle{0, 0, double(data_->width()), double(data_->height())} : Rectangle{};
  }
  // Tests the rectangle and not the pixels, so a fully transparent pixel counts as a hit.
  bool hitTestLocal(double x, double y) const override { return localBounds(false).contains(x, y); }

 private:
  BitmapDataPtr data_;
  bool smoothing_ = false;
};

}  // namespace runtime
