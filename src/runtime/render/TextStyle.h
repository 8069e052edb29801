#pragma once

#include <cstddef>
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
  // Bytes [markBegin, markEnd) of the text are drawn in markColor (none when they are equal).
  std::size_t markBegin = 0;
  std::size_t markEnd = 0;
  uint32_t markColor = 0x000000;
  bool operator==(const TextStyle&) const = default;
};

}  // namespace runtime
