#include "runtime/native/render/CairoRenderer.h"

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

}  // namespace runtime
