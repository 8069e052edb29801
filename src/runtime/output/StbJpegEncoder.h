#pragma once

#include "runtime/output/JpegEncoder.h"

namespace runtime::output {

// A baseline JPEG encoder that needs no library (stb_image_write), for builds without
// libjpeg-turbo such as the browser's. It encodes at once, so saving stays one step.
class StbJpegEncoder : public JpegEncoder {
 public:
  JpegResult encode(const ImageView& image, int quality = kDefaultQuality) override;
};

}  // namespace runtime::output
