#pragma once

#include <cairo.h>

#include "runtime/art/TextRun.h"

namespace runtime {

// The outlines of a run of text's glyphs, laid out by pango, added to cairo's current path in
// user space, so that the text is filled and stroked as any path is.
class CairoTextOutline {
 public:
  static void append(cairo_t* cr, const TextRun& run);
  // How far the run's text advances the pen, in its own units.
  static double advance(cairo_t* cr, const TextRun& run);
};

}  // namespace runtime
