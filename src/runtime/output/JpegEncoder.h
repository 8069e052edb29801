#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/output/ImageView.h"

namespace runtime::output {

struct JpegResult {
  std::vector<std::uint8_t> bytes;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// Encodes an image as a standard baseline JPEG. JPEG has no transparency: pixels that are not
// opaque are shown over white.
class JpegEncoder {
 public:
  static constexpr int kDefaultQuality = 85;

  virtual ~JpegEncoder() = default;
  // quality 1..100 (clamped).
  virtual JpegResult encode(const ImageView& image, int quality = kDefaultQuality) = 0;
};

}  // namespace runtime::output
