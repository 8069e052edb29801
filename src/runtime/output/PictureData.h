#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/output/ImageView.h"

namespace runtime {
class RasterImage;
}

namespace runtime::output {

// A picture that owns its pixels (one native 0xAARRGGBB word each, premultiplied), so that it
// can be encoded after the frame that drew it. An opaque picture may instead be held by the
// renderer's backend (`kept`: a page's canvas), whose dialog can encode it there; anyone else
// reads it over first (readOver).
struct PictureData {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  std::shared_ptr<const RasterImage> kept;

  // Brings kept pixels over into `pixels` (on the thread that drew them) and lets the backend's go.
  void readOver();

  ImageView view() const {
    return {reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height, width * 4,
            PixelLayout::Argb32Premultiplied};
  }
};

}  // namespace runtime::output
