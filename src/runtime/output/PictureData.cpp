/*
 * Moves a backend-held picture into owned pixels once; with `kept` empty, a call leaves the
 * existing pixels alone.
 */
#include "runtime/output/PictureData.h"

#include "runtime/platform/RasterImage.h"

namespace runtime::output {

void PictureData::readOver() {
  if (!kept) return;
  pixels.resize(static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0));
  if (!pixels.empty()) kept->readPixels(width, height, pixels.data());
  kept.reset();
}

}  // namespace runtime::output
