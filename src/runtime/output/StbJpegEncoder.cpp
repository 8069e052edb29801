/*
 * Encodes through stb_image_write, compiled into this source file with static linkage and without
 * its file output. The image is first flattened to RGB over white, then the encoder's output is
 * gathered in memory by append().
 */
#include "runtime/output/StbJpegEncoder.h"

#include <algorithm>

#include "runtime/output/OpaqueRgb.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace runtime::output {

namespace {
// stb hands over the JPEG in pieces, in order; `context` is the result's byte vector.
void append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* from = static_cast<const std::uint8_t*>(data);
  bytes->insert(bytes->end(), from, from + size);
}
}  // namespace

JpegResult StbJpegEncoder::encode(const ImageView& image, int quality) {
  JpegResult result;
  if (!image.valid()) {
    result.error = "no image to encode";
    return result;
  }
  std::vector<std::uint8_t> rgb = OpaqueRgb::of(image);
  if (!stbi_write_jpg_to_func(&append, &result.bytes, image.width, image.height, 3, rgb.data(),
                              std::clamp(quality, 1, 100)) ||
      result.bytes.empty()) {
    // Pieces may have arrived before the failure, so they are dropped: a failed result carries no
    // partial JPEG.
    result.bytes.clear();
    result.error = "JPEG encoding failed";
  }
  return result;
}

}  // namespace runtime::output
