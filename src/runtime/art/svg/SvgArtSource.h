#pragma once

#include "runtime/core/ArtSource.h"

namespace runtime {

// Reads library art from SVG files (each file parsed once and kept).
class SvgArtSource : public ArtSource {
 public:
  Result<std::shared_ptr<const Graphic>> load(const std::string& file, const std::string& element_id) override;
};

}  // namespace runtime
