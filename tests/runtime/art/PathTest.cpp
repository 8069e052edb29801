/*
 * Builds paths from arcs, curves and ellipses and compares their bounds, flattened polylines and
 * current point with geometry worked out by hand. The last two tests pass in overflowing, infinite
 * and not-a-number values, where only the number of points, their finiteness and the arc's end
 * point are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/art/Path.h"

namespace runtime {
namespace {

// Measures only the flattened vertices, not the chords between them, and gives 0 for a path
// without points.
double maxRadiusError(const Path& p, Point centre, double r) {
  double worst = 0;
  for (const Polyline& line : p.flatten(0.01))
    for (const Point& q : line.points) worst = std::max(worst, std::fabs(std::hypot(q.x - centre.x, q.y - centre.y) - r));
  return worst;
}

TEST(PathTest, ArcsBecomeCubicsThatStayOnTheCircle) {
  struct Case {
    bool large, sweep;
    double expectTop;  // the arc from (0,0) to (20,0) on a circle of radius 10
  };
  // Radius 10 between points 20 apart: both choices are half circles, above or below.
  for (Case c : {Case{false, true, -10}, Case{false, false, 0}}) {
    Path p;
    p.moveTo(0, 0);
    p.arcTo(10, 10, 0, c.large, c.sweep, 20, 0);
    EXPECT_LT(maxRadiusError(p, {10, 0}, 10), 0.01);
    Rectangle b = p.bounds();
    // The chord equals the diameter, so both arcs centre on (10, 0); sweep alone picks y from -10
    // to 0 or from 0 to 10.
    EXPECT_NEAR(b.y, c.expectTop, 1e-6);
    EXPECT_NEAR(b.height, 10, 1e-6);
    EXPECT_EQ(p.currentPoint(), (Point{20, 0}));
  }
}

TEST(PathTest, LargeArcFlagPicksTheLongWayRound) {
  Path small, large;
  for (Path* p : {&small, &large}) p->moveTo(0, 0);
  small.arcTo(10, 10, 0, false, true, 10, 10);
  // The long way is 270 degrees and touches the circle's extremes on all four sides, so its box is
  // 20 by 20; the quarter arc's is 10 wide.
  large.arcTo(10, 10, 0, true, true, 10, 10);
  EXPECT_NEAR(small.bounds().width, 10, 1e-6);
  EXPECT_NEAR(large.bounds().width, 20, 1e-6);
  EXPECT_NEAR(large.bounds().height, 20, 1e-6);
}

TEST(PathTest, TooSmallArcRadiiAreScaledUpAndRotatedArcsStayElliptic) {
  Path p;
  p.moveTo(0, 0);
  p.arcTo(1, 1, 0, false, true, 40, 0);  // radius grows to 20
  EXPECT_NEAR(p.bounds().height, 20, 1e-6);

  Path r;
  r.moveTo(-20, 0);
  // The turned ellipse reaches only 10 to each side along x, but the ends are 40 apart, so both
  // radii double and the width becomes 40.
  r.arcTo(20, 10, 90, false, true, 20, 0);  // rx along y after rotating 90 degrees
  EXPECT_NEAR(r.bounds().width, 40, 1e-3);
}

TEST(PathTest, CurveBoundsAreTightNotTheControlPolygon) {
  Path p;
  p.moveTo(0, 0);
  // Halfway along, y is 3/8 of -40 twice, or -30; the control polygon would give -40.
  p.cubicTo(0, -40, 40, -40, 40, 0);  // peaks at y = -30
  Rectangle b = p.bounds();
  EXPECT_NEAR(b.y, -30, 1e-9);
  EXPECT_NEAR(b.height, 30, 1e-9);

  Path q;
  q.moveTo(0, 0);
  q.quadTo(10, 20, 20, 0);  // peaks at y = 10
  EXPECT_NEAR(q.bounds().bottom(), 10, 1e-9);
}

TEST(PathTest, FlatteningFollowsTheCurveWithinTolerance) {
  Path p;
  // The cubic's error of 0.027 plus the flattening's 0.01 stays under the 0.05 limit.
  p.addEllipse(0, 0, 100, 100);
  // A cubic quarter circle is itself off by about 0.027% of the radius.
  EXPECT_LT(maxRadiusError(p, {0, 0}, 100), 0.05);
  std::vector<Polyline> lines = p.flatten(0.01);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].closed);
}

TEST(PathTest, DrawingAfterCloseStartsAtTheSubpathStart) {
  Path p;
  p.moveTo(5, 5);
  p.lineTo(10, 5);
  p.lineTo(10, 10);
  p.close();
  EXPECT_EQ(p.currentPoint(), (Point{5, 5}));
  // No moveTo follows the close, so this line opens a second subpath at (5, 5).
  p.lineTo(0, 0);
  std::vector<Polyline> lines = p.flatten(0.1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].points.front(), (Point{5, 5}));
  EXPECT_EQ(lines[1].points.back(), (Point{0, 0}));
}

}  // namespace
}  // namespace runtime

TEST(PathTest, CurvesWithHugeOrNonFiniteControlPointsFlattenIntoBoundedPolylines) {
  const double inf = std::numeric_limits<double>::infinity();
  // The square of 1e31 still fits a double, that of 1e300 does not.
  for (double far : {1e31, -1e300, inf, std::nan("")}) {
    runtime::Path p;
    p.moveTo(0, 0);
    p.cubicTo(far, 0, 0, far, 10, 10);
    auto lines = p.flatten(0.25);
    ASSERT_EQ(lines.size(), 1u) << far;
    EXPECT_GE(lines.front().points.size(), 2u) << far;
    EXPECT_LE(lines.front().points.size(), 1001u) << far;
  }
}

// Each arc ends where it was sent, through finite points only, however its numbers overflow.
TEST(PathTest, ArcsWithHugeOrNonFiniteNumbersEndAtTheirEndPointWithoutNonFiniteCurves) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    double rx, ry, rotation, x, y;
  } cases[] = {
      {"an infinite end point", 1, 1, 0, 7, inf},
      {"a not-a-number end point", 1, 1, 0, std::nan(""), 7},
      {"an infinite radius", inf, 1, 0, 7, 7},
      {"an infinite rotation", 1, 1, inf, 7, 7},
      {"radii whose squares overflow", 1e300, 1e-300, 0, 7, 7},
      {"an end point too far for its radii to be scaled", 1e-300, 1e-300, 0, 1e300, -1e300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runtime::Path p;
    p.moveTo(3, 5);
    p.arcTo(c.rx, c.ry, c.rotation, false, true, c.x, c.y);
    const auto& points = p.points();
    ASSERT_GE(points.size(), 2u);
    // The end point may itself be infinite or not a number, so only the points between the ends
    // must be finite.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      EXPECT_TRUE(std::isfinite(points[i].x) && std::isfinite(points[i].y)) << "point " << i;
    }
    // NaN is unequal to itself, so x needs isnan; no case has a NaN y.
    EXPECT_TRUE(std::isnan(c.x) ? std::isnan(points.back().x) : points.back().x == c.x);
    EXPECT_EQ(points.back().y, c.y);
  }
}
