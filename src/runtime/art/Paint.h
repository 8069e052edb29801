#pragma once

#include <vector>

#include "runtime/art/Color.h"
#include "runtime/geom/Matrix.h"

namespace runtime {

struct GradientStop {
  double offset = 0;  // 0..1 along the gradient
  Color color;
  bool operator==(const GradientStop&) const = default;
};

// How a gradient continues beyond its ends.
enum class GradientSpread { Pad, Reflect, Repeat };

// What fills or strokes a path: a solid colour or a linear or radial gradient. Gradient
// geometry is in the coordinates of the path it paints, after `gradientTransform`.
struct Paint {
  enum class Kind { Solid, LinearGradient, RadialGradient };

  Kind kind = Kind::Solid;
  Color color;  // Solid
  std::vector<GradientStop> stops;
  GradientSpread spread = GradientSpread::Pad;
  Matrix gradientTransform;
  // Linear: from (x1, y1) to (x2, y2). Radial: centre (cx, cy), radius r, focus (fx, fy).
  double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
  double cx = 0, cy = 0, r = 1, fx = 0, fy = 0;

  bool operator==(const Paint&) const = default;

  static Paint solid(Color c) {
    Paint p;
    p.color = c;
    return p;
  }
  static Paint linear(double x1, double y1, double x2, double y2, std::vector<GradientStop> stops);
  static Paint radial(double cx, double cy, double r, std::vector<GradientStop> stops);

  bool isGradient() const { return kind != Kind::Solid; }
  // The same paint with every colour's alpha scaled (fill-opacity, stroke-opacity).
  Paint withAlphaScaled(double k) const;
  // True when nothing it paints can show (all colours fully transparent).
  bool isInvisible() const;
};

}  // namespace runtime
