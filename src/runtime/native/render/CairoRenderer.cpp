#include "runtime/native/render/CairoRenderer.h"

#include "runtime/display/BitmapData.h"
#include "runtime/native/render/CairoRasterBackend.h"
#include "runtime/native/render/PngWriter.h"

namespace runtime {

CairoRenderer::CairoRenderer(size_t cache_bytes)
    : RetainedRenderer(std::make_shared<CairoRasterBackend>(), cache_bytes) {}

bool CairoRenderer::writeShot(const Stage& stage, const std::string& path, std::string& error) {
  renderStill(stage);
  return PngWriter::write(frame(), path, error);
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
