#pragma once

#include <string>

#include "runtime/core/Result.h"
#include "runtime/render/Raster.h"

namespace runtime {

// Saves a raster as a PNG file.
class PngWriter {
 public:
  static Result<void> write(const Raster& raster, const std::string& path);
};

}  // namespace runtime
