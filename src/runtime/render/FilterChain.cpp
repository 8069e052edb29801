/*
 * Evaluates a filter as a chain of image operations. The apply method walks the steps in order,
 * keeps each result tagged with its colour space, and hands a step pointers to the source, its
 * alpha or earlier results, converted first when the spaces differ. Then runStep turns the step's
 * units into pixels and picks the operation for its kind. The operations leave their inputs alone
 * and return new images, so one result can feed several later steps. Pixels stay premultiplied
 * between operations.
 */
#include "runtime/render/FilterChain.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "runtime/render/BoxBlur.h"

namespace runtime {

namespace {

// The sRGB curve and, below, its inverse, both for straight values. The line near black and the
// power above it split at the same point: 0.04045 / 12.92 = 0.0031308.
float toLinear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
float toSrgb(float v) { return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f; }

// The curve is not linear, so it must see straight colour: 0.25 at alpha 0.5 is 0.5 straight,
// 0.214 in linear light and 0.107 premultiplied again. Pixels without alpha stay as copied, which
// avoids a division by zero.
template <class Curve>
FilterImage recoloured(const FilterImage& in, Curve curve) {
  FilterImage out = in;
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    float a = out.rgba[i + 3];
    if (a <= 0) continue;
    for (int c = 0; c < 3; ++c) out.rgba[i + c] = curve(std::clamp(out.rgba[i + c] / a, 0.0f, 1.0f)) * a;
  }
  return out;
}

// The box width SVG gives for a Gaussian of this deviation, halved into the radius of each pass.
int boxRadius(double deviation) {
  // A deviation of 2 gives a width of floor(3.76 + 0.5) = 4 and a radius of 2; a deviation of 0.5
  // gives a width of 1 and a radius of 0.
  return static_cast<int>(std::floor(deviation * 3 * std::sqrt(2 * M_PI) / 4 + 0.5)) / 2;
}

}  // namespace

FilterImage FilterChain::linearized(const FilterImage& in) { return recoloured(in, toLinear); }
FilterImage FilterChain::delinearized(const FilterImage& in) { return recoloured(in, toSrgb); }

FilterImage FilterChain::alphaOf(const FilterImage& in) {
  FilterImage out(in.width, in.height);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = in.rgba[i];
  return out;
}

// Three box blurs in a row over every channel, as SVG approximates a Gaussian.
FilterImage FilterChain::blur(const FilterImage& in, double deviation_x, double deviation_y) {
  // Past the image's size a wider box changes nothing but the cost.
  double most = std::max(in.width, in.height);
  int rx = boxRadius(std::min(deviation_x, most)), ry = boxRadius(std::min(deviation_y, most));
  if ((rx == 0 && ry == 0) || in.width == 0 || in.height == 0) return in;
  FilterImage out = in;
  // Premultiplied channels can be blurred one by one, as transparent pixels then bring in no
  // colour.
  for (int c = 0; c < 4; ++c) {
    CoveragePlane plane(in.width, in.height, 0);
    for (int y = 0; y < in.height; ++y)
      for (int x = 0; x < in.width; ++x) plane.row(y)[x] = in.pixel(x, y)[c];
    BoxBlur::apply(plane, rx, ry, 3);
    for (int y = 0; y < in.height; ++y)
      for (int x = 0; x < in.width; ++x) out.pixel(x, y)[c] = std::max(0.0f, plane.row(y)[x]);
  }
  return out;
}

FilterImage FilterChain::offset(const FilterImage& in, int dx, int dy) {
  FilterImage out(in.width, in.height);
  // Visits only the target pixels that have a source: in a width of 10, dx = 3 fills columns 3 to
  // 9 from 0 to 6, and dx = -3 fills 0 to 6 from 3 to 9. The rest stays transparent.
  for (int y = std::max(0, dy); y < std::min(in.height, in.height + dy); ++y)
    for (int x = std::max(0, dx); x < std::min(in.width, in.width + dx); ++x)
      std::copy_n(in.pixel(x - dx, y - dy), 4, out.pixel(x, y));
  return out;
}

// Porter-Duff of premultiplied pixels (a over b, a in b...), or the arithmetic sum of products.
FilterImage FilterChain::composite(const FilterImage& a, const FilterImage& b, const FilterStep& step) {
  using Op = FilterStep::Operator;
  // One index walks both images, so b must be of the same size as a.
  FilterImage out(a.width, a.height);
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    const float* p = &a.rgba[i];
    const float* q = &b.rgba[i];
    float* o = &out.rgba[i];
    float pa = p[3], qa = q[3];
    if (step.op == Op::Arithmetic) {
      const auto& k = step.k;
      for (int c = 0; c < 4; ++c)
        o[c] = std::clamp(static_cast<float>(k[0] * p[c] * q[c] + k[1] * p[c] + k[2] * q[c] + k[3]), 0.0f, 1.0f);
      // The sum can push a colour above its alpha, which premultiplied pixels must not have.
      for (int c = 0; c < 3; ++c) o[c] = std::min(o[c], o[3]);
      continue;
    }
    // For Over with pa = 0.5 on an opaque b, fb is 0.5 and the alpha comes to 0.5 + 1 * 0.5 = 1.
    float fa = 1, fb = 0;  // the weights of a and of b
    switch (step.op) {
      case Op::Over: fa = 1, fb = 1 - pa; break;
      case Op::In: fa = qa, fb = 0; break;
      case Op::Out: fa = 1 - qa, fb = 0; break;
      case Op::Atop: fa = qa, fb = 1 - pa; break;
      case Op::Xor: fa = 1 - qa, fb = 1 - pa; break;
      case Op::Arithmetic: break;
    }
    for (int c = 0; c < 4; ++c) o[c] = p[c] * fa + q[c] * fb;
  }
  return out;
}

FilterImage FilterChain::merge(const std::vector<const FilterImage*>& layers, int width, int height) {
  FilterImage out(width, height);
  FilterStep over;
  // Each layer goes in as a, over what has gathered so far, so the last one ends on top. The
  // operator is the one a default FilterStep carries.
  for (const FilterImage* layer : layers) out = composite(*layer, out, over);
  return out;
}

// The matrix acts on straight colour; the result is clamped and premultiplied again.
FilterImage FilterChain::colorMatrix(const FilterImage& in, const FilterStep& step) {
  FilterImage out(in.width, in.height);
  const auto& m = step.matrix;
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    const float* p = &in.rgba[i];
    float a = p[3];
    // A transparent pixel enters as black with no alpha and still runs through the matrix, since a
    // constant term can make it visible.
    double v[4] = {0, 0, 0, a};
    if (a > 0)
      for (int c = 0; c < 3; ++c) v[c] = std::clamp(p[c] / a, 0.0f, 1.0f);
    double r[4];
    for (int row = 0; row < 4; ++row) {
      // Four rows of five: the weights of r, g, b and a, then a constant on the 0..1 scale.
      const double* k = &m[static_cast<size_t>(row) * 5];
      r[row] = std::clamp(k[0] * v[0] + k[1] * v[1] + k[2] * v[2] + k[3] * v[3] + k[4], 0.0, 1.0);
    }
    for (int c = 0; c < 3; ++c) out.rgba[i + c] = static_cast<float>(r[c] * r[3]);
    out.rgba[i + 3] = static_cast<float>(r[3]);
  }
  return out;
}

FilterImage FilterChain::runStep(const FilterStep& step, std::vector<const FilterImage*> in, int width, int height,
                                 const Matrix& m, const ColorTransform& ct) {
  using Kind = FilterStep::Kind;
  switch (step.kind) {
    case Kind::Blur:
      // The length of each matrix column is the size of one unit in pixels: a = 3, b = 4 scales
      // the x deviation by 5.
      return blur(*in[0], step.x * std::hypot(m.a, m.b), step.y * std::hypot(m.c, m.d));
    case Kind::Offset: {
      // A shift past the image's side leaves it empty, as any farther one does.
      double dx = std::clamp(m.a * step.x + m.c * step.y, -1.0 - width, 1.0 + width);
      double dy = std::clamp(m.b * step.x + m.d * step.y, -1.0 - height, 1.0 + height);
      // Shifts land on whole pixels, halves going away from zero. The clamps above keep the casts
      // and the sums in offset within range.
      return offset(*in[0], static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)));
    }
    case Kind::Flood: {
      Color c = step.flood.transformed(ct);
      float a = static_cast<float>(std::clamp(c.a, 0.0, 1.0));
      float rgb[3] = {static_cast<float>(std::clamp(c.r, 0.0, 1.0)), static_cast<float>(std::clamp(c.g, 0.0, 1.0)),
                      static_cast<float>(std::clamp(c.b, 0.0, 1.0))};
      FilterImage out(width, height);
      for (size_t i = 0; i < out.rgba.size(); i += 4) {
        // The curve comes before the multiplication by alpha, as it applies to straight colour.
        for (int k = 0; k < 3; ++k) out.rgba[i + k] = (step.linearRGB ? toLinear(rgb[k]) : rgb[k]) * a;
        out.rgba[i + 3] = a;
      }
      return out;
    }
    case Kind::Composite:
      return composite(*in[0], *in[1], step);
    case Kind::Merge:
      return merge(in, width, height);
    case Kind::ColorMatrix:
      return colorMatrix(*in[0], step);
  }
  return FilterImage(width, height);
}

FilterImage FilterChain::apply(const ArtFilter& filter, const FilterImage& source, const Matrix& to_pixels,
                               const ColorTransform& ct) {
  // Past this point there is at least one result, which results.back() below relies on.
  if (filter.steps.empty()) return source;
  FilterImage sourceAlpha = alphaOf(source);
  std::optional<FilterImage> linearSource;
  std::deque<Result> results;  // stable addresses while steps are added
  // An input in the space the step works in (the alpha alone is the same in both).
  std::deque<FilterImage> converted;
  FilterImage nothing(source.width, source.height);
  // The pointers returned for converted images last only until the current step is done; the
  // linear source is made on first need and kept for all steps.
  auto input = [&](int index, bool linear) -> const FilterImage* {
    if (index == FilterStep::kSourceAlpha) return &sourceAlpha;
    if (index == FilterStep::kSourceGraphic) {
      if (!linear) return &source;
      if (!linearSource) linearSource = linearized(source);
      return &*linearSource;
    }
    if (index < 0 || static_cast<size_t>(index) >= results.size()) return &nothing;  // only earlier steps
    const Result& r = results[static_cast<size_t>(index)];
    if (r.linear == linear) return &r.image;
    // One step may convert several inputs; a deque leaves the earlier ones in place as it grows.
    converted.push_back(linear ? linearized(r.image) : delinearized(r.image));
    return &converted.back();
  };
  for (const FilterStep& step : filter.steps) {
    std::vector<const FilterImage*> inputs;
    for (int index : step.inputs) inputs.push_back(input(index, step.linearRGB));
    // runStep reads in[0] and in[1] unchecked, so absent inputs become transparent images. A merge
    // takes its list at whatever length it has.
    if (step.kind != FilterStep::Kind::Merge)
      while (inputs.size() < 2) inputs.push_back(&nothing);
    results.push_back({runStep(step, std::move(inputs), source.width, source.height, to_pixels, ct), step.linearRGB});
    // Must follow runStep, whose inputs may point into these images.
    converted.clear();
  }
  Result& last = results.back();
  return last.linear ? delinearized(last.image) : std::move(last.image);
}

}  // namespace runtime
