#pragma once

#include <pango/pangocairo.h>

#include <string>

namespace runtime {

// Pango layouts for the game's text and the art's: unhinted metrics, so that the same text keeps
// its shape at every scale, in the family (through the content's aliases), size and face given.
class UnhintedLayout {
 public:
  // The caller unrefs the layout.
  static PangoLayout* create(cairo_t* cr, const std::string& family, double size, PangoWeight weight, bool italic);
};

}  // namespace runtime
