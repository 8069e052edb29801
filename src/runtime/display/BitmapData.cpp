/*
 * Holds a bitmap's pixels in memory, or leaves them with the backend until they are asked for.
 * Reads and writes go through pixels(), which first copies back a kept image; writes also raise
 * version_ and clear filled_. Drawing nodes is left to a drawer stored with the current run.
 */
#include "runtime/display/BitmapData.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/display/Bitmap.h"
#include "runtime/core/Player.h"
#include "runtime/platform/RasterImage.h"

namespace runtime {

RT_REGISTER(BitmapData, "runtime.display")
RT_REGISTER(Bitmap, "runtime.display")

namespace {
struct InstalledDrawer {
  BitmapData::Drawer drawer;
};
BitmapData::Drawer& drawer() { return Player::current().attached<InstalledDrawer>().drawer; }
}  // namespace

// Negative sizes become 0. An opaque bitmap forces alpha to 255, so a fill of 0x00336699 is stored
// as 0xFF336699.
BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fill_argb)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              transparent ? fill_argb : (fill_argb | 0xFF000000u)),
      filled_(transparent ? fill_argb : (fill_argb | 0xFF000000u)) {}

uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // The const pixels() is chosen here, so reading leaves version_ and filled_ alone.
  return pixels()[static_cast<std::size_t>(y) * width_ + x];
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels()[static_cast<std::size_t>(y) * width_ + x] = transparent_ ? argb : (argb | 0xFF000000u);
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform* color, bool smoothing) {
  if (!drawer()) throw std::logic_error("BitmapData::draw: no renderer is installed");
  drawer()(*this, source, matrix, color, smoothing);
  // Reset whatever was drawn, since the fill can no longer be vouched for.
  filled_.reset();
  ++version_;
}

void BitmapData::keepElsewhere(std::shared_ptr<const RasterImage> image) {
  if (!image || transparent_) return;
  kept_ = std::move(image);
  // The backend holds the picture: its copy here would only take memory.
  std::vector<uint32_t>().swap(pixels_);
  filled_.reset();
  ++version_;
}

// Opaque pixels read the same premultiplied or straight.
void BitmapData::fetchKept() const {
  if (!kept_) return;
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  if (!pixels_.empty()) kept_->readPixels(width_, height_, pixels_.data());
  // Dropping the image makes pixels_ the only copy, so later writes cannot be overwritten by
  // another fetch. version_ stays, as the picture is the same.
  kept_.reset();
}

void BitmapData::setDrawer(Drawer d) { drawer() = std::move(d); }
bool BitmapData::hasDrawer() { return static_cast<bool>(drawer()); }

}  // namespace runtime
