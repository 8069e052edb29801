#pragma once

#include <string>

#include "runtime/native/svg/SvgDocument.h"

namespace runtime {

// Reads SVG text into shape items, checking every element and attribute against the art
// subset. Throws ArtError naming the file, line and element of the first fault.
class SvgDocumentReader {
 public:
  static SvgDocument read(const std::string& text, const std::string& file_name);
};

}  // namespace runtime
