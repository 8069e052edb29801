/*
 * Describes the look of text as plain values; the defaulted comparison covers every field, so a
 * new one joins it by itself.
 */
#pragma once

#include <cstdint>
#include <string>

namespace runtime {

struct TextFormat {
  std::string font = "_sans";
  double size = 12;
  uint32_t color = 0x000000;
  bool bold = false;
  bool italic = false;
  double letterSpacing = 0;
  // "left", "center" or "right".
  std::string align = "left";
  bool operator==(const TextFormat&) const = default;
};

}  // namespace runtime
