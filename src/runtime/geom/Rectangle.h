/*
 * Answers geometric questions about boxes held as a corner and a size, deriving the far edges on
 * demand so that they cannot disagree with the stored fields.
 */
#pragma once

#include <algorithm>

#include "runtime/geom/Point.h"

namespace runtime {

// An axis-aligned rectangle; an empty one (width or height 0) unites as nothing.
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool operator==(const Rectangle&) const = default;
  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Near edges count as inside and far edges do not: with x 0 and width 10, a point at 10 is
  // outside.
  bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
  bool intersects(const Rectangle& o) const {
    return !isEmpty() && !o.isEmpty() && o.x < right() && x < o.right() && o.y < bottom() && y < o.bottom();
  }
  Rectangle united(const Rectangle& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  Rectangle intersection(const Rectangle& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Touching edges share no area: spans 0..10 and 10..15 give l = r = 10, hence the zero
    // rectangle.
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
};

}  // namespace runtime
