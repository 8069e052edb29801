#pragma once

#include <cstdint>
#include <vector>

#include "runtime/output/ImageView.h"

namespace runtime::output {

// A picture that owns its pixels (one native 0xAARRGGBB word each, premultiplied), so that it
// can be encoded after the frame that drew it.
struct PictureData {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;

  ImageView view() const {
    return {reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height, width * 4,
            PixelLayout::Argb32Premultiplied};
  }
};

}  // namespace runtime::output
