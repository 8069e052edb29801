/*
 * Holds a 2D point with exact comparison and distance from the origin.
 */
#pragma once

#include <cmath>

namespace runtime {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
  double length() const { return std::hypot(x, y); }
};

}  // namespace runtime
