/*
 * Flattens a Paint into an array of doubles: a fixed header laid out by records::Paint, then one
 * records::PaintStop per gradient stop. encode comes first because it sizes the array;
 * setGradientMatrix and setTile then overwrite header fields in place.
 */
#include "runtime/web/CanvasPaint.h"

#include "runtime/web/records/CanvasRecords.h"

namespace runtime::web {

namespace {

// Any kind not named here is encoded as 0.
double kindOf(Paint::Kind k) {
  return k == Paint::Kind::LinearGradient ? 1 : k == Paint::Kind::RadialGradient ? 2 : k == Paint::Kind::Pattern ? 3 : 0;
}

double spreadOf(GradientSpread s) { return s == GradientSpread::Reflect ? 1 : s == GradientSpread::Repeat ? 2 : 0; }

}  // namespace

std::vector<double> CanvasPaint::encode(const Paint& paint, const ColorTransform& ct) {
  using P = records::Paint;
  using S = records::PaintStop;
  // Elements start at zero, so fields that encode does not write, such as the tile slot, read 0
  // until set.
  std::vector<double> out(P::length + S::length * paint.stops.size());
  Color c = paint.color.transformed(ct);
  const Matrix& g = paint.gradientTransform;
  out[P::kind] = kindOf(paint.kind), out[P::spread] = spreadOf(paint.spread);
  out[P::r] = c.r, out[P::g] = c.g, out[P::b] = c.b, out[P::a] = c.a;
  out[P::x1] = paint.x1, out[P::y1] = paint.y1, out[P::x2] = paint.x2, out[P::y2] = paint.y2;
  out[P::cx] = paint.cx, out[P::cy] = paint.cy, out[P::radius] = paint.r, out[P::fx] = paint.fx, out[P::fy] = paint.fy;
  setGradientMatrix(out, g);
  out[P::stop_count] = static_cast<double>(paint.stops.size());
  double* stop = out.data() + P::length;
  for (const GradientStop& s : paint.stops) {
    // The colour transform is applied to each stop as well as to the plain colour, so the encoded
    // colours are final.
    Color sc = s.color.transformed(ct);
    stop[S::offset] = s.offset, stop[S::r] = sc.r, stop[S::g] = sc.g, stop[S::b] = sc.b, stop[S::a] = sc.a;
    stop += S::length;
  }
  return out;
}

void CanvasPaint::setGradientMatrix(std::vector<double>& encoded, const Matrix& m) {
  using P = records::Paint;
  encoded[P::ga] = m.a, encoded[P::gb] = m.b, encoded[P::gc] = m.c, encoded[P::gd] = m.d;
  encoded[P::gtx] = m.tx, encoded[P::gty] = m.ty;
}

// The tile's matrix goes into the same six fields as the gradient's and replaces what encode
// stored there.
void CanvasPaint::setTile(std::vector<double>& encoded, int slot, const Matrix& tile_to_user) {
  encoded[records::Paint::tile] = slot;
  setGradientMatrix(encoded, tile_to_user);
}

}  // namespace runtime::web
