/*
 * Makes the gradient and image paints and works on their alpha; each factory fills in the fields
 * of its own kind and leaves the rest, such as the spread and gradientTransform, at the defaults.
 */
#include "runtime/art/Paint.h"

#include <algorithm>

namespace runtime {

Paint Paint::linear(double x1, double y1, double x2, double y2, std::vector<GradientStop> stops) {
  Paint p;
  p.kind = Kind::LinearGradient;
  p.x1 = x1;
  p.y1 = y1;
  p.x2 = x2;
  p.y2 = y2;
  p.stops = std::move(stops);
  return p;
}

Paint Paint::radial(double cx, double cy, double r, std::vector<GradientStop> stops) {
  Paint p;
  p.kind = Kind::RadialGradient;
  // The focus starts on the centre, so the gradient is concentric.
  p.cx = p.fx = cx;
  p.cy = p.fy = cy;
  p.r = r;
  p.stops = std::move(stops);
  return p;
}

Paint Paint::picture(std::shared_ptr<const ArtImage> image, const Rectangle& where) {
  Paint p;
  p.kind = Kind::Image;
  p.image = std::move(image);
  p.imageRect = where;
  p.color = Color{0, 0, 0, 1};
  return p;
}

Paint Paint::withAlphaScaled(double k) const {
  Paint p = *this;
  p.color = p.color.withAlphaScaled(k);
  for (GradientStop& s : p.stops) s.color = s.color.withAlphaScaled(k);
  return p;
}

bool Paint::isInvisible() const {
  if (kind == Kind::Image) return color.a <= 0 || !image;
  if (kind == Kind::Pattern) return color.a <= 0 || !tile;
  if (kind == Kind::Solid) return color.a <= 0;
  // A gradient without stops also counts as invisible, since all_of holds for an empty list.
  return std::all_of(stops.begin(), stops.end(), [](const GradientStop& s) { return s.color.a <= 0; });
}

}  // namespace runtime
