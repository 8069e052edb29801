#pragma once

#include <vector>

#include "runtime/art/Path.h"
#include "runtime/geom/Point.h"

namespace runtime {

// Where a path's markers stand: every vertex of its subpaths (a closed one ends where it began,
// turning from its last segment into its first) with the ways its segments arrive and leave.
class SvgMarkerVertices {
 public:
  struct Vertex {
    Point at, in, out;  // the directions of the segments arriving and leaving (zero: none)
  };
  static std::vector<Vertex> of(const Path& path);
  // The angle a marker turns to at the vertex (radians): halfway between arriving and leaving.
  static double angle(const Vertex& v);
};

}  // namespace runtime
