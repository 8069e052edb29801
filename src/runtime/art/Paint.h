#pragma once

#include <memory>
#include <vector>

#include "runtime/art/ArtImage.h"

#include "runtime/art/Color.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"

namespace runtime {

class VectorArt;

struct GradientStop {
  double offset = 0;  // 0..1 along the gradient
  Color color;
  bool operator==(const GradientStop&) const = default;
};

// How a gradient continues beyond its ends.
enum class GradientSpread { Pad, Reflect, Repeat };

// What fills or strokes a path: a solid colour, a linear or radial gradient, a raster image, or a
// pattern: `tile` (art in the pattern's coordinates) repeated every `imageRect`, those coordinates
// put into the path's by `gradientTransform`, its alpha scaled by `color.a`.
// Gradient geometry is in the coordinates of the path it paints, after `gradientTransform`. An
// image's pixels are stretched over `imageRect` of those coordinates, its alpha scaled by
// `color.a`.
struct Paint {
  enum class Kind { Solid, LinearGradient, RadialGradient, Image, Pattern };

  Kind kind = Kind::Solid;
  Color color;  // Solid
  std::vector<GradientStop> stops;
  GradientSpread spread = GradientSpread::Pad;
  Matrix gradientTransform;
  // Linear: from (x1, y1) to (x2, y2). Radial: centre (cx, cy), radius r, focus (fx, fy).
  double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
  double cx = 0, cy = 0, r = 1, fx = 0, fy = 0;
  std::shared_ptr<const ArtImage> image;
  std::shared_ptr<const VectorArt> tile;
  Rectangle imageRect;

  bool operator==(const Paint&) const = default;

  static Paint solid(Color c) {
    Paint p;
    p.color = c;
    return p;
  }
  static Paint linear(double x1, double y1, double x2, double y2, std::vector<GradientStop> stops);
  static Paint radial(double cx, double cy, double r, std::vector<GradientStop> stops);
  static Paint picture(std::shared_ptr<const ArtImage> image, const Rectangle& where);

  bool isGradient() const { return kind == Kind::LinearGradient || kind == Kind::RadialGradient; }
  // The same paint with every colour's alpha scaled (fill-opacity, stroke-opacity).
  Paint withAlphaScaled(double k) const;
  // True when nothing it paints can show (all colours fully transparent).
  bool isInvisible() const;
};

}  // namespace runtime
