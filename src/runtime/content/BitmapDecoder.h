#pragma once

#include <string>

#include "runtime/display/BitmapData.h"

namespace runtime {

// Decodes PNG files of the content into bitmap data.
class BitmapDecoder {
 public:
  // Null with `error` set when the file cannot be read or is not a PNG image.
  static BitmapDataPtr decodePng(const std::string& path, std::string& error);
};

}  // namespace runtime
