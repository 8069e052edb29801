/*
 * Builds outlines as a list of verbs beside a list of points, and reads them back as bounds,
 * polylines or a transformed copy. Quadratics, arcs, rounded corners and ellipses all pass through
 * cubicTo, so the readers handle one kind of curve. Readers walk the verbs with a running index
 * into the points, so each verb must be stored with exactly its own number of points. Drawing
 * calls first make sure a subpath has been started, which lets the readers rely on a MoveTo coming
 * first.
 */
#include "runtime/art/Path.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace runtime {

namespace {

// Kappa for a quarter circle drawn as one cubic.
constexpr double kQuarterArc = 0.5522847498307936;

// Starts inside out, so the first value added sets both ends; lo still above hi means nothing was
// added.
struct Extent {
  double lo = INFINITY, hi = -INFINITY;
  void add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

double cubicAt(double p0, double p1, double p2, double p3, double t) {
  double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Adds the extrema of one coordinate of a cubic (roots of its derivative inside 0..1).
void addCubicExtrema(double p0, double p1, double p2, double p3, Extent& e) {
  // The derivative divided by 3 is a*t*t + b*t + c. For 0, 1, 1, 0 this gives a = 0, b = -2, c =
  // 1, so the linear case below finds t = 0.5, where the curve reaches 0.75.
  double a = -p0 + 3 * p1 - 3 * p2 + p3;
  double b = 2 * (p0 - 2 * p1 + p2);
  double c = p1 - p0;
  auto consider = [&](double t) {
    // Only interior points are needed here, as bounds() adds the end points itself.
    if (t > 0 && t < 1) e.add(cubicAt(p0, p1, p2, p3, t));
  };
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) > 1e-12) consider(-c / b);
    return;
  }
  double disc = b * b - 4 * a * c;
  if (disc < 0) return;
  double s = std::sqrt(disc);
  consider((-b + s) / (2 * a));
  consider((-b - s) / (2 * a));
}

// Number of line segments that keep a cubic within `tolerance` (Wang's formula).
int segmentsFor(Point p0, Point p1, Point p2, Point p3, double tolerance) {
  // The second differences of the control points measure how far the curve bends; evenly spaced
  // points on a line give 0. With m = 12 and a tolerance of 0.25, n is sqrt(36) = 6.
  double dx1 = p0.x - 2 * p1.x + p2.x, dy1 = p0.y - 2 * p1.y + p2.y;
  double dx2 = p1.x - 2 * p2.x + p3.x, dy2 = p1.y - 2 * p2.y + p3.y;
  double m = std::sqrt(std::max(dx1 * dx1 + dy1 * dy1, dx2 * dx2 + dy2 * dy2));
  // Clamped before it becomes an int: huge or non-finite coordinates give no int to cast to.
  double n = std::ceil(std::sqrt(0.75 * m / tolerance));
  // Written as a negation so that NaN, which fails every comparison, also ends here with one
  // segment.
  if (!(n >= 1)) return 1;
  return static_cast<int>(std::min(n, 1000.0));
}

bool allFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

double angleBetween(double ux, double uy, double vx, double vy) {
  double dot = ux * vx + uy * vy;
  double len = std::hypot(ux, uy) * std::hypot(vx, vy);
  // Rounding can push the cosine just past 1, where acos would give NaN. The cross product below
  // supplies the sign, so the result runs from -pi to pi.
  double ang = std::acos(std::clamp(dot / len, -1.0, 1.0));
  return (ux * vy - uy * vx) < 0 ? -ang : ang;
}

}  // namespace

void Path::ensureStarted() {
  // A path that begins without a moveTo starts at the origin.
  if (!has_current_) moveTo(0, 0);
}

void Path::moveTo(double x, double y) {
  verbs_.push_back(Verb::MoveTo);
  points_.push_back({x, y});
  current_ = subpath_start_ = {x, y};
  has_current_ = true;
}

void Path::lineTo(double x, double y) {
  ensureStarted();
  verbs_.push_back(Verb::LineTo);
  points_.push_back({x, y});
  current_ = {x, y};
}

void Path::quadTo(double cx, double cy, double x, double y) {
  ensureStarted();
  Point p0 = current_;
  // The same curve as a cubic: each control point lies two thirds of the way from an end to the
  // quadratic's control point. In one coordinate, 0, 3, 6 gives controls 2 and 4.
  cubicTo(p0.x + 2.0 / 3.0 * (cx - p0.x), p0.y + 2.0 / 3.0 * (cy - p0.y), x + 2.0 / 3.0 * (cx - x),
          y + 2.0 / 3.0 * (cy - y), x, y);
}

void Path::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  ensureStarted();
  verbs_.push_back(Verb::CubicTo);
  points_.push_back({c1x, c1y});
  points_.push_back({c2x, c2y});
  points_.push_back({x, y});
  current_ = {x, y};
}

// Endpoint-to-centre conversion of an SVG arc, then one cubic per quarter turn at most.
void Path::arcTo(double rx, double ry, double x_axis_rotation_deg, bool large_arc, bool sweep, double x,
                 double y) {
  ensureStarted();
  Point p0 = current_;
  if (p0.x == x && p0.y == y) return;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (rx == 0 || ry == 0) {
    lineTo(x, y);
    return;
  }
  double phi = x_axis_rotation_deg * M_PI / 180.0;
  double cs = std::cos(phi), sn = std::sin(phi);
  // Half the chord, then turned into the ellipse's own axes, with the chord's midpoint as origin.
  double hx = (p0.x - x) / 2, hy = (p0.y - y) / 2;
  double x1p = cs * hx + sn * hy, y1p = -sn * hx + cs * hy;
  double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
  // Radii too short to span the chord grow in proportion until they just do: a chord of 10 with
  // radii 2.5 gives lambda 4, so both become 5.
  if (lambda > 1) {
    double s = std::sqrt(lambda);
    rx *= s;
    ry *= s;
  }
  double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  // When the radii only just fit, rounding can make num slightly negative; the floor of 0 keeps
  // sqrt from giving NaN.
  double coef = std::sqrt(std::max(0.0, num / den));
  // Two ellipses pass through both ends; the flags choose which centre to use.
  if (large_arc == sweep) coef = -coef;
  double cxp = coef * rx * y1p / ry, cyp = -coef * ry * x1p / rx;
  double cx = cs * cxp - sn * cyp + (p0.x + x) / 2, cy = sn * cxp + cs * cyp + (p0.y + y) / 2;
  double theta1 = angleBetween(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
  double dtheta = angleBetween((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
  // The angle found is the shorter way round, so a turn against the sweep flag is replaced by its
  // complement: -90 degrees with sweep set becomes 270.
  if (!sweep && dtheta > 0) dtheta -= 2 * M_PI;
  if (sweep && dtheta < 0) dtheta += 2 * M_PI;
  // Huge or non-finite numbers overflow the conversion into an ellipse with no angles (and no
  // piece count to make an int of): the end point is then reached straight, as with zero radii.
  if (!allFinite({rx, ry, cx, cy, theta1, dtheta})) {
    lineTo(x, y);
    return;
  }

  // The small subtraction stops rounding from adding a piece: a half turn that comes out a hair
  // above 2 still makes two.
  int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(dtheta) / (M_PI / 2) - 1e-9)));
  double step = dtheta / pieces;
  // Control point distance as a share of the tangent; for a quarter turn it equals kQuarterArc.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  auto onEllipse = [&](double t) {
    return Point{cx + rx * std::cos(t) * cs - ry * std::sin(t) * sn, cy + rx * std::cos(t) * sn + ry * std::sin(t) * cs};
  };
  auto tangent = [&](double t) {
    return Point{-rx * std::sin(t) * cs - ry * std::cos(t) * sn, -rx * std::sin(t) * sn + ry * std::cos(t) * cs};
  };
  double t = theta1;
  for (int i = 0; i < pieces; ++i) {
    double t2 = t + step;
    Point a = onEllipse(t), b = onEllipse(t2), da = tangent(t), db = tangent(t2);
    bool last = i == pieces - 1;
    // The last piece ends on the given point itself, so rounding leaves no gap before the next
    // segment.
    cubicTo(a.x + k * da.x, a.y + k * da.y, b.x - k * db.x, b.y - k * db.y, last ? x : b.x, last ? y : b.y);
    t = t2;
  }
}

void Path::close() {
  if (!has_current_) return;
  verbs_.push_back(Verb::Close);
  // Later drawing continues from the subpath's start, without a new MoveTo.
  current_ = subpath_start_;
}

void Path::addRect(double x, double y, double w, double h) {
  moveTo(x, y);
  lineTo(x + w, y);
  lineTo(x + w, y + h);
  lineTo(x, y + h);
  close();
}

void Path::addRoundedRect(double x, double y, double w, double h, double rx, double ry) {
  // Opposite corners may meet but not overlap: a width of 10 limits rx to 5.
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  if (rx <= 0 || ry <= 0) {
    addRect(x, y, w, h);
    return;
  }
  double kx = rx * kQuarterArc, ky = ry * kQuarterArc;
  moveTo(x + rx, y);
  lineTo(x + w - rx, y);
  cubicTo(x + w - rx + kx, y, x + w, y + ry - ky, x + w, y + ry);
  lineTo(x + w, y + h - ry);
  cubicTo(x + w, y + h - ry + ky, x + w - rx + kx, y + h, x + w - rx, y + h);
  lineTo(x + rx, y + h);
  cubicTo(x + rx - kx, y + h, x, y + h - ry + ky, x, y + h - ry);
  lineTo(x, y + ry);
  cubicTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
  close();
}

void Path::addEllipse(double cx, double cy, double rx, double ry) {
  double kx = rx * kQuarterArc, ky = ry * kQuarterArc;
  moveTo(cx + rx, cy);
  cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  close();
}

Rectangle Path::bounds() const {
  Extent ex, ey;
  size_t pi = 0;
  Point last;
  for (Verb v : verbs_) {
    switch (v) {
      case Verb::MoveTo:
      case Verb::LineTo:
        last = points_[pi++];
        ex.add(last.x);
        ey.add(last.y);
        break;
      case Verb::CubicTo: {
        const Point &c1 = points_[pi], &c2 = points_[pi + 1], &p = points_[pi + 2];
        pi += 3;
        ex.add(p.x);
        ey.add(p.y);
        addCubicExtrema(last.x, c1.x, c2.x, p.x, ex);
        addCubicExtrema(last.y, c1.y, c2.y, p.y, ey);
        last = p;
        break;
      }
      case Verb::Close:
        break;
    }
  }
  // No points were added, so the result is the default rectangle.
  if (ex.lo > ex.hi) return {};
  return {ex.lo, ey.lo, ex.hi - ex.lo, ey.hi - ey.lo};
}

std::vector<Polyline> Path::flatten(double tolerance) const {
  std::vector<Polyline> out;
  size_t pi = 0;
  Point start;
  for (Verb v : verbs_) {
    switch (v) {
      case Verb::MoveTo:
        out.push_back({});
        start = points_[pi++];
        out.back().points.push_back(start);
        break;
      case Verb::LineTo:
        // A polyline is already open here, because a MoveTo comes first and Close opens another.
        out.back().points.push_back(points_[pi++]);
        break;
      case Verb::CubicTo: {
        std::vector<Point>& pts = out.back().points;
        Point p0 = pts.back(), p1 = points_[pi], p2 = points_[pi + 1], p3 = points_[pi + 2];
        pi += 3;
        int n = segmentsFor(p0, p1, p2, p3, tolerance);
        // Starts at 1 because p0 is already in the list; p3 is added afterwards exactly as stored.
        for (int i = 1; i < n; ++i) {
          double t = static_cast<double>(i) / n;
          pts.push_back({cubicAt(p0.x, p1.x, p2.x, p3.x, t), cubicAt(p0.y, p1.y, p2.y, p3.y, t)});
        }
        pts.push_back(p3);
        break;
      }
      case Verb::Close:
        out.back().closed = true;
        // Drawing may go on from the start point of the closed subpath.
        out.push_back({{start}, false});
        break;
    }
  }
  // Drops lone points, such as the start left after a Close that nothing follows; a closed single
  // point stays.
  out.erase(std::remove_if(out.begin(), out.end(), [](const Polyline& p) { return p.points.size() < 2 && !p.closed; }),
            out.end());
  return out;
}

Path Path::transformed(const Matrix& m) const {
  // The copy keeps the verbs and fill rule. Mapping control points maps the curves too, and the
  // current and start points follow so that drawing can go on.
  Path r = *this;
  for (Point& p : r.points_) p = m.apply(p);
  r.current_ = m.apply(current_);
  r.subpath_start_ = m.apply(subpath_start_);
  return r;
}

}  // namespace runtime
