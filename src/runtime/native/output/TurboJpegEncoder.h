#pragma once

#include "runtime/output/JpegEncoder.h"

namespace runtime::native::output {

// JPEG through libturbojpeg: baseline, 4:4:4 (no chroma subsampling, so thin coloured
// outlines of the artwork stay clean).
class TurboJpegEncoder : public runtime::output::JpegEncoder {
 public:
  runtime::output::JpegResult encode(const runtime::output::ImageView& image, int quality = kDefaultQuality) override;
};

}  // namespace runtime::native::output
