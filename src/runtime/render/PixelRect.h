/*
 * Half-open rectangle arithmetic on plain values, in which a rectangle without width or height, or
 * with its edges reversed, counts as empty.
 */
#pragma once

#include <algorithm>

namespace runtime {

// A rectangle of whole pixels, right and bottom edges excluded.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool operator==(const PixelRect&) const = default;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  PixelRect united(const PixelRect& o) const {
    // An empty side is passed over, since its corner, often (0, 0), would otherwise stretch the
    // result.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  PixelRect intersection(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    // Spans 0..4 and 6..9 give the reversed edges 6..4; such results become the zero rectangle, so
    // they compare equal.
    return r.empty() ? PixelRect{} : r;
  }
  PixelRect grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
};

}  // namespace runtime
