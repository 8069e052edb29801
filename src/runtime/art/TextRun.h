#pragma once

#include <string>

namespace runtime {

enum class TextAnchor { Start, Middle, End };

// A line of text drawn as part of vector art: laid out by the painter (pango on the desktop,
// the canvas in the browser) in the family, size and weight given, its baseline through
// (x, y), starting, centred or ending there as the anchor says. A run that follows the one
// before it (the item before) starts where that one ends, shifted by (x, y); the runs of a row
// (a first one and those that follow it) are anchored together, by the first one's anchor.
struct TextRun {
  std::string text;    // UTF-8, its white space already as the drawing shows it
  std::string family;  // one family, or a generic one ("sans-serif", "serif", "monospace")
  double size = 16;    // em size in the art's units
  int weight = 400;  // 100 (thin) to 900 (black); 400 normal, 700 bold
  bool italic = false;
  TextAnchor anchor = TextAnchor::Start;
  double x = 0, y = 0;
  bool follows = false;

  bool operator==(const TextRun&) const = default;
};

}  // namespace runtime
