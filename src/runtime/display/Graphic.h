#pragma once

#include <cstdint>

#include "runtime/geom/Rectangle.h"

namespace runtime {

// What a Shape shows: vector art (loaded from content) or a code-built figure. Geometry is in
// the graphic's own coordinates; drawing is the renderer's business.
class Graphic {
 public:
  virtual ~Graphic() = default;
  virtual Rectangle bounds(bool with_strokes) const = 0;
  // Exact test of a point against the painted shape (not its bounding box).
  virtual bool hitTest(double x, double y) const = 0;
};

// A filled (optionally stroked, optionally rounded) rectangle built in code.
class RectGraphic : public Graphic {
 public:
  RectGraphic(Rectangle rect, uint32_t fill_rgb, double fill_alpha = 1.0, double stroke_width = 0,
              uint32_t stroke_rgb = 0)
      : rect(rect), fill(fill_rgb), fill_alpha(fill_alpha), stroke_width(stroke_width), stroke(stroke_rgb) {}
  Rectangle bounds(bool with_strokes) const override {
    if (!with_strokes || stroke_width <= 0) return rect;
    double h = stroke_width / 2;
    return {rect.x - h, rect.y - h, rect.width + stroke_width, rect.height + stroke_width};
  }
  bool hitTest(double x, double y) const override { return bounds(stroke_width > 0).contains(x, y); }

  Rectangle rect;
  uint32_t fill;
  double fill_alpha;
  double stroke_width;
  uint32_t stroke;
};

}  // namespace runtime
