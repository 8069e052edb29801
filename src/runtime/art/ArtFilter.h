#pragma once

#include <array>
#include <vector>

#include "runtime/art/Color.h"

namespace runtime {

// One step of a filter chain (an SVG filter primitive) with its parameters in the art's units.
struct FilterStep {
  enum class Kind { Blur, Offset, Flood, Composite, Merge, ColorMatrix };
  enum class Operator { Over, In, Out, Atop, Xor, Arithmetic };
  // Where a step's inputs come from: the layer's own pixels, their alpha alone, or the result of
  // an earlier step (its index, 0 and up).
  static constexpr int kSourceGraphic = -1;
  static constexpr int kSourceAlpha = -2;

  Kind kind = Kind::Blur;
  std::vector<int> inputs;  // Merge: any number, drawn in order; Composite: in, in2; others: in
  bool linearRGB = true;    // works on linear light rather than on the sRGB values
  double x = 0, y = 0;      // Blur: deviations along the art's axes; Offset: the shift, in the art's units
  Color flood;              // Flood: straight colour with its opacity
  Operator op = Operator::Over;
  std::array<double, 4> k{};  // Arithmetic: k1 * in * in2 + k2 * in + k3 * in2 + k4
  // ColorMatrix: rows for r, g, b, a over (r, g, b, a, 1) of straight colour in 0..1.
  std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
};

// A layer's filter: the steps in order, the last one's result being what the layer shows.
struct ArtFilter {
  std::vector<FilterStep> steps;
};

}  // namespace runtime
