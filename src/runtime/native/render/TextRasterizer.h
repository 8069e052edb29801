#pragma once

#include <cairo.h>

#include <string>

#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/render/Raster.h"
#include "runtime/render/TextStyle.h"

namespace runtime {

// Lays text out with pango and fontconfig (font names through FontAliases) and draws it.
// Text sits in a box whose top-left is (0, 0) of the text's coordinates, inset by a gutter
// of 2 pixels; a box width of 0 sizes the box to the text. A box height above 0 clips the
// text to the box, as a text field does.
class TextRasterizer {
 public:
  static constexpr double kGutter = 2;

  struct Metrics {
    double width = 0;   // of the laid-out text, without the gutter
    double height = 0;
    int lines = 0;
  };

  static Metrics measure(const std::string& text, const TextStyle& style, double box_width = 0);
  // The text drawn under `m`, its colour through `ct`.
  static Raster rasterize(const std::string& text, const TextStyle& style, double box_width, double box_height,
                          const Matrix& m, const ColorTransform& ct);
  // Draws into an existing cairo context in its current user space.
  static void paint(cairo_t* cr, const std::string& text, const TextStyle& style, double box_width,
                    double box_height, const ColorTransform& ct);
};

}  // namespace runtime
