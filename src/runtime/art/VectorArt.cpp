#include "runtime/art/VectorArt.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace runtime {

namespace {

// Flattening error allowed for hit tests, in art units (art is authored in pixels).
constexpr double kHitTolerance = 0.02;

// Shared by all instances, and atomic so that art built on several threads still gets distinct
// serials.
std::atomic<uint64_t> next_serial{1};

Rectangle grown(const Rectangle& r, double by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// A bounding box that remembers whether anything was added (zero-size boxes still count).
struct BoundsAccumulator {
  bool any = false;
  double l = 0, t = 0, r = 0, b = 0;
  void add(const Rectangle& rect) {
    if (!any) {
      l = rect.x, t = rect.y, r = rect.right(), b = rect.bottom();
      any = true;
      return;
    }
    l = std::min(l, rect.x), t = std::min(t, rect.y);
    r = std::max(r, rect.right()), b = std::max(b, rect.bottom());
  }
  Rectangle result() const { return any ? Rectangle{l, t, r - l, b - t} : Rectangle{}; }
};

// Winding number of a closed polyline around a point (edges cross the horizontal ray).
int windingAround(const std::vector<Point>& pts, double x, double y) {
  int w = 0;
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const Point& a = pts[i];
    // The modulo joins the last point to the first, so open outlines are filled as if closed.
    const Point& b = pts[(i + 1) % n];
    if (a.y <= y) {
      // One end is tested with <= and the other with >, so a vertex level with the point is not
      // counted for both edges that meet there. For point (5,5) and the edge (10,0) to (10,10) the
      // product is 0 - (5-10)*10 = 50, so the edge lies to the right and w goes up by one.
      if (b.y > y && (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y) > 0) ++w;
    } else if (b.y <= y && (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y) < 0) {
      --w;
    }
  }
  return w;
}

// Containment that includes the right and bottom edges (a zero-width outline still has points).
bool touches(const Rectangle& r, double x, double y) {
  return x >= r.x && x <= r.right() && y >= r.y && y <= r.bottom();
}

double distanceToSegmentSquared(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  // The nearest spot is clamped to the segment's ends, and a zero-length segment falls back to its
  // first point instead of dividing by zero. For p (3,4) and the segment (0,0) to (10,0), t is 0.3
  // and the answer is 16.
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

bool nearPolyline(const Polyline& line, Point p, double radius) {
  double r2 = radius * radius;
  const auto& pts = line.points;
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    if (distanceToSegmentSquared(p, pts[i], pts[i + 1]) <= r2) return true;
  if (line.closed && pts.size() > 1 && distanceToSegmentSquared(p, pts.back(), pts.front()) <= r2) return true;
  // A lone point has no segments, so it is measured as a zero-length one.
  return pts.size() == 1 && distanceToSegmentSquared(p, pts[0], pts[0]) <= r2;
}

// How far, in the art's units, a filter's result may reach beyond its source's paint.
double filterReach(const ArtFilter& filter) {
  std::vector<double> reach;
  for (const FilterStep& step : filter.steps) {
    double from = 0;
    for (int input : step.inputs)
      if (input >= 0 && static_cast<size_t>(input) < reach.size()) from = std::max(from, reach[input]);
    switch (step.kind) {
      case FilterStep::Kind::Blur: from += 3 * std::max(step.x, step.y); break;
      case FilterStep::Kind::Offset: from += std::hypot(step.x, step.y); break;
      case FilterStep::Kind::Flood: from = INFINITY; break;
      // Anything but transparent black where the inputs are, and colour appears everywhere.
      case FilterStep::Kind::Composite:
        if (step.op == FilterStep::Operator::Arithmetic && step.k[3] > 0) from = INFINITY;
        break;
      case FilterStep::Kind::ColorMatrix:
        if (step.matrix[19] > 0) from = INFINITY;
        break;
      case FilterStep::Kind::Merge: break;
    }
    reach.push_back(from);
  }
  return reach.empty() ? 0 : reach.back();
}

}  // namespace

VectorArt::VectorArt(std::vector<ShapeItem> items, std::string name, std::vector<ArtLayer> layers)
    : items_(std::move(items)), layers_(std::move(layers)), name_(std::move(name)), serial_(next_serial++) {
  BoundsAccumulator fill, stroke, ink;
  geometry_.reserve(items_.size());
  for (const ShapeItem& item : items_) {
    geometry_.push_back(geometryOf(item));
    const Geometry& g = geometry_.back();
    if (!item.fill && !item.hasVisibleStroke()) continue;
    if (item.path.empty()) continue;
    fill.add(g.pathBounds);
    stroke.add(grown(g.pathBounds, g.halfStroke));
    ink.add(grown(g.pathBounds, g.inkReach));
  }
  // A filter spreads its layer's paint (a blur three deviations, an offset its shift; a flood fills
  // all), never past its region, which the layer's clip holds.
  for (const ArtLayer& layer : layers_) {
    if (!layer.filter || layer.clip.empty()) continue;
    BoundsAccumulator content, region;
    for (size_t i = layer.begin; i < std::min(layer.end, items_.size()); ++i)
      if (!items_[i].path.empty()) content.add(grown(geometry_[i].pathBounds, geometry_[i].inkReach));
    if (!content.any) continue;
    for (const ShapeItem& r : layer.clip) region.add(r.path.transformed(r.transform).bounds());
    double reach = filterReach(*layer.filter);
    Rectangle spread = std::isfinite(reach) ? grown(content.result(), reach) : region.result();
    Rectangle shown = spread.intersection(region.result());
    if (shown.width > 0 && shown.height > 0) ink.add(shown);
  }
  fill_bounds_ = fill.result();
  stroke_bounds_ = stroke.result();
  ink_bounds_ = ink.result();
}

VectorArt::Geometry VectorArt::geometryOf(const ShapeItem& item) {
  Geometry g;
  Path inArt = item.path.transformed(item.transform);
  g.outline = inArt.flatten(kHitTolerance);
  g.pathBounds = inArt.bounds();
  g.filled = item.fill.has_value();
  g.rule = item.path.fillRule();
  if (item.hasVisibleStroke()) {
    const StrokeStyle& st = item.strokeStyle;
    // The root of the area scale gives an average pen scale. Scaling by 2 and 8 gives a
    // determinant of 16 and a factor of 4, so a width of 3 has a half stroke of 6.
    g.halfStroke = st.width / 2 * std::sqrt(std::fabs(item.transform.determinant()));
    // Under a shearing or uneven transform the pen reaches as far as its longest axis.
    double longest = std::max(Point{item.transform.a, item.transform.b}.length(),
                              Point{item.transform.c, item.transform.d}.length());
    // A miter may reach miterLimit half widths from the outline and a square cap's corner the root
    // of two, so the larger one counts even when the miter limit is small.
    double corner = st.join == LineJoin::Miter ? std::max(st.miterLimit, M_SQRT2) : M_SQRT2;
    g.inkReach = st.width / 2 * longest * corner;
  }
  return g;
}

Rectangle VectorArt::bounds(bool with_strokes) const { return with_strokes ? stroke_bounds_ : fill_bounds_; }

bool VectorArt::hitTest(double x, double y) const {
  // The stroke box also covers the fills, so a point outside it can be turned down without looking
  // at any item.
  if (!touches(stroke_bounds_, x, y)) return false;
  Point p{x, y};
  for (const Geometry& g : geometry_) {
    if (!touches(grown(g.pathBounds, g.halfStroke), x, y)) continue;
    if (g.filled) {
      // Windings are summed over all outlines of the item before the rule is applied, which lets
      // an inner outline cut a hole in an outer one.
      int winding = 0;
      for (const Polyline& line : g.outline) winding += windingAround(line.points, x, y);
      // A winding can be negative and -1 % 2 is -1, so the odd case is tested against 0 and not
      // against 1.
      if (g.rule == FillRule::NonZero ? winding != 0 : (winding % 2) != 0) return true;
    }
    if (g.halfStroke > 0)
      for (const Polyline& line : g.outline)
        if (nearPolyline(line, p, g.halfStroke)) return true;
  }
  return false;
}

}  // namespace runtime
