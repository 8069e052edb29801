#pragma once

#include <cstdint>
#include <vector>

#include "runtime/art/FillRule.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"

namespace runtime {

// A polyline approximation of one subpath.
struct Polyline {
  std::vector<Point> points;
  bool closed = false;
};

// A vector outline made of subpaths of straight lines and cubic curves. Quadratic curves
// and elliptical arcs are stored as cubics, so every consumer sees only four verbs.
class Path {
 public:
  enum class Verb : uint8_t { MoveTo, LineTo, CubicTo, Close };

  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void quadTo(double cx, double cy, double x, double y);
  void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  // An elliptical arc from the current point to (x, y), with the endpoint parameters of
  // SVG path data (radii, rotation of the x axis in degrees, large-arc and sweep flags).
  void arcTo(double rx, double ry, double x_axis_rotation_deg, bool large_arc, bool sweep, double x,
             double y);
  void close();

  // Whole closed figures.
  void addRect(double x, double y, double w, double h);
  void addRoundedRect(double x, double y, double w, double h, double rx, double ry);
  void addEllipse(double cx, double cy, double rx, double ry);

  void setFillRule(FillRule rule) { fill_rule_ = rule; }
  FillRule fillRule() const { return fill_rule_; }

  bool empty() const { return verbs_.empty(); }
  bool hasCurrentPoint() const { return has_current_; }
  Point currentPoint() const { return current_; }
  const std::vector<Verb>& verbs() const { return verbs_; }
  // MoveTo and LineTo use one point, CubicTo three, Close none.
  const std::vector<Point>& points() const { return points_; }

  // Exact bounds of the outline (curve extrema solved, not sampled); empty for an empty path.
  Rectangle bounds() const;
  // The subpaths as polylines whose distance to the true curve stays under `tolerance`.
  std::vector<Polyline> flatten(double tolerance) const;
  Path transformed(const Matrix& m) const;

 private:
  void ensureStarted();

  std::vector<Verb> verbs_;
  std::vector<Point> points_;
  FillRule fill_rule_ = FillRule::NonZero;
  Point current_;
  Point subpath_start_;
  bool has_current_ = false;
};

}  // namespace runtime
