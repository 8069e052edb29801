/*
 * Walks a path's verbs once, adding a vertex for each MoveTo and each segment end. A segment fills
 * in the out direction of the vertex before it and the in direction of the one it adds, and angle
 * turns such a pair into one rotation.
 */
#include "runtime/art/svg/SvgMarkerVertices.h"

#include <cmath>

namespace runtime {

namespace {

// The way a cubic leaves p0: towards its first control point unlike p0.
Point startDirection(Point p0, Point c1, Point c2, Point p3) {
  for (Point q : {c1, c2, p3})
    if (q.x != p0.x || q.y != p0.y) return {q.x - p0.x, q.y - p0.y};
  return {};
}

}  // namespace

std::vector<SvgMarkerVertices::Vertex> SvgMarkerVertices::of(const Path& path) {
  std::vector<Vertex> v;
  const auto& pts = path.points();
  size_t i = 0, subpath = 0;
  Point current, start;
  auto leave = [&](Point d) {
    // An out already set is kept, as on a closing vertex that Close has pointed into the first
    // segment.
    if (!v.empty() && v.back().out.x == 0 && v.back().out.y == 0) v.back().out = d;
  };
  for (Path::Verb verb : path.verbs()) {
    switch (verb) {
      case Path::Verb::MoveTo:
        current = start = pts[i++];
        subpath = v.size();
        v.push_back({current, {}, {}});
        break;
      case Path::Verb::LineTo: {
        Point p = pts[i++], d{p.x - current.x, p.y - current.y};
        leave(d);
        v.push_back({p, d, {}});
        current = p;
        break;
      }
      case Path::Verb::CubicTo: {
        Point c1 = pts[i], c2 = pts[i + 1], p = pts[i + 2];
        i += 3;
        leave(startDirection(current, c1, c2, p));
        // Walks the curve from its far end and negates the result, so control points lying on p
        // are passed over.
        Point back = startDirection(p, c2, c1, current);
        v.push_back({p, {-back.x, -back.y}, {}});
        current = p;
        break;
      }
      case Path::Verb::Close: {
        if (current.x != start.x || current.y != start.y) {
          Point d{start.x - current.x, start.y - current.y};
          leave(d);
          v.push_back({start, d, {}});
        }
        // The closing vertex turns from the last segment into the first.
        v.back().out = v[subpath].out;
        // The first and last vertices of a closed subpath now hold the same two directions.
        v[subpath].in = v.back().in;
        current = start;
        break;
      }
    }
  }
  return v;
}

double SvgMarkerVertices::angle(const Vertex& v) {
  bool hasIn = v.in.x != 0 || v.in.y != 0, hasOut = v.out.x != 0 || v.out.y != 0;
  if (!hasIn && !hasOut) return 0;
  if (!hasIn) return std::atan2(v.out.y, v.out.x);
  if (!hasOut) return std::atan2(v.in.y, v.in.x);
  double a = std::atan2(v.in.y, v.in.x), b = std::atan2(v.out.y, v.out.x);
  // remainder picks the shorter turn: from 170 to -170 degrees it is 20, giving 180, where a plain
  // average would give 0.
  double turn = std::remainder(b - a, 2 * M_PI);
  return a + turn / 2;
}

}  // namespace runtime
