#pragma once

#include <string>

#include "runtime/art/svg/SvgDocument.h"

namespace runtime {

// Reads SVG text into shape items, checking every element and attribute against the art
// subset. Throws ArtError naming the file, line and element of the first fault.
class SvgDocumentReader {
 public:
  // Deepest nesting of elements accepted (the <svg> is level 1); real art stays within a few dozen.
  static constexpr int kMaxNesting = 256;

  static SvgDocument read(const std::string& text, const std::string& file_name);
};

}  // namespace runtime
