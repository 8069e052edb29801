#pragma once

#include <cstdint>
#include <vector>

#include "runtime/output/ImageView.h"

namespace runtime::output {

// The pixels of an image as tightly packed R, G, B bytes, laid over white: what a JPEG or a
// printed page shows of transparency.
class OpaqueRgb {
 public:
  static std::vector<std::uint8_t> of(const ImageView& image);
};

}  // namespace runtime::output
