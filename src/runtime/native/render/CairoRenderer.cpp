#include "runtime/native/render/CairoRenderer.h"

#include "runtime/display/BitmapData.h"
#include "runtime/native/render/CairoRasterBackend.h"
#include "runtime/native/render/PngWriter.h"
#include "runtime/native/render/TextRasterizer.h"

namespace runtime {

namespace {

// Pango's font map and fontconfig's configuration load on the first text drawn (10-15 ms,
// twice over for the first two runs of text), which would otherwise land in the first frame of
// the first screen with text: a word in the rounded face the content is authored in is drawn
// once when the first renderer is made.
void warmUpText() {
  static const bool warm = [] {
    TextStyle style;
    style.font = "VAG Rounded";
    style.size = 24;
    for (bool bold : {true, false}) {
      style.bold = bold;
      TextRasterizer::rasterize("Aa", style, 0, 0, {}, {});
    }
    return true;
  }();
  (void)warm;
}

}  // namespace

CairoRenderer::CairoRenderer(size_t cache_bytes)
    : RetainedRenderer(std::make_shared<CairoRasterBackend>(), cache_bytes) {
  warmUpText();
}

Result<void> CairoRenderer::writeShot(const Stage& stage, const std::string& path) {
  renderStill(stage);
  return PngWriter::write(frame(), path);
}

void CairoRenderer::installBitmapDrawer() { RetainedRenderer::installBitmapDrawer(std::make_shared<CairoRasterBackend>()); }

void CairoRenderer::installBitmapDrawer(const std::shared_ptr<CairoRenderer>& renderer) {
  auto vectors = std::make_shared<CairoRasterBackend>();
  BitmapData::setDrawer([weak = std::weak_ptr<CairoRenderer>(renderer), vectors](
                            BitmapData& target, const DisplayObject& source, const Matrix& m, const ColorTransform* ct,
                            bool smoothing) {
    if (auto live = weak.lock()) live->drawToBitmap(target, source, m, ct, smoothing);
    else drawNodeToBitmap(*vectors, target, source, m, ct);
  });
}

}  // namespace runtime
