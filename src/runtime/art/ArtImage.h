#pragma once

#include <cstdint>
#include <vector>

namespace runtime {

// The pixels of a raster image placed in vector art (an SVG <image>): straight (not
// premultiplied) 0xAARRGGBB, rows packed.
struct ArtImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;

  bool operator==(const ArtImage&) const = default;
};

}  // namespace runtime
