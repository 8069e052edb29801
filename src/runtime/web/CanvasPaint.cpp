#include "runtime/web/CanvasPaint.h"

namespace runtime::web {

namespace {

void appendColor(std::vector<double>& out, const Color& c) { out.insert(out.end(), {c.r, c.g, c.b, c.a}); }

double kindOf(Paint::Kind k) {
  return k == Paint::Kind::LinearGradient ? 1 : k == Paint::Kind::RadialGradient ? 2 : k == Paint::Kind::Pattern ? 3 : 0;
}

double spreadOf(GradientSpread s) { return s == GradientSpread::Reflect ? 1 : s == GradientSpread::Repeat ? 2 : 0; }

}  // namespace

std::vector<double> CanvasPaint::encode(const Paint& paint, const ColorTransform& ct) {
  std::vector<double> out{kindOf(paint.kind), spreadOf(paint.spread)};
  appendColor(out, paint.color.transformed(ct));
  const Matrix& g = paint.gradientTransform;
  out.insert(out.end(), {paint.x1, paint.y1, paint.x2, paint.y2, paint.cx, paint.cy, paint.r, paint.fx, paint.fy,
                         g.a, g.b, g.c, g.d, g.tx, g.ty, static_cast<double>(paint.stops.size())});
  for (const GradientStop& s : paint.stops) {
    out.push_back(s.offset);
    appendColor(out, s.color.transformed(ct));
  }
  return out;
}

}  // namespace runtime::web
