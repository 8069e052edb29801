#pragma once

#include <string>

#include "runtime/render/Raster.h"

namespace runtime {

// Saves a raster as a PNG file.
class PngWriter {
 public:
  static bool write(const Raster& raster, const std::string& path, std::string& error);
};

}  // namespace runtime
