#pragma once

#include <string>
#include <vector>

#include "runtime/core/Result.h"
#include "runtime/display/BitmapData.h"

namespace runtime {

// Decodes PNG files of the content (and JPEG images of art) into bitmap data.
class BitmapDecoder {
 public:
  // Why not, when the file cannot be read or is not a PNG image.
  static Result<BitmapDataPtr> decodePng(const std::string& path);
  // The same for the bytes of a file; `name` is for messages. Pictures wider or taller than
  // ContentLimits::kMaxSide are refused before they are decoded.
  static Result<BitmapDataPtr> decodePngBytes(const std::vector<unsigned char>& bytes, const std::string& name);
  // Baseline JPEG bytes, under the same size limits; progressive, truncated or corrupt files are refused.
  static Result<BitmapDataPtr> decodeJpegBytes(const std::vector<unsigned char>& bytes, const std::string& name);
  // True when the bytes start as a JPEG file does.
  static bool looksLikeJpeg(const std::vector<unsigned char>& bytes);
};

}  // namespace runtime
