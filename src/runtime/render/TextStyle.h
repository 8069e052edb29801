#pragma once

#include <cstdint>
#include <string>

namespace runtime {

enum class TextAlign { Left, Center, Right };

// How a run of text is laid out and drawn. Sizes are in pixels of the text's coordinates.
struct TextStyle {
  std::string font = "Times New Roman";
  double size = 12;
  uint32_t color = 0x000000;  // 0xRRGGBB
  bool bold = false;
  bool italic = false;
  double letterSpacing = 0;
  double leading = 0;  // extra space between lines
  TextAlign align = TextAlign::Left;
  bool multiline = false;
  bool wordWrap = false;
  bool operator==(const TextStyle&) const = default;
};

}  // namespace runtime
