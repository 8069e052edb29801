#pragma once

#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"

namespace runtime {

// Decodes PNG files of the content into bitmap data.
class BitmapDecoder {
 public:
  // Null with `error` set when the file cannot be read or is not a PNG image.
  static BitmapDataPtr decodePng(const std::string& path, std::string& error);
  // The same for the bytes of a file; `name` is for messages. Pictures wider or taller than
  // ContentLimits::kMaxSide are refused before they are decoded.
  static BitmapDataPtr decodePngBytes(const std::vector<unsigned char>& bytes, const std::string& name, std::string& error);
};

}  // namespace runtime
