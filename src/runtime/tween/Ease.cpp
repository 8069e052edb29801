/*
 * Maps normalised time to a share of the change with stateless formulas, apply() choosing the
 * curve by enum value.
 */
#include "runtime/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace runtime::tween {

double Ease::linear(double p) { return p; }

double Ease::quadOut(double p) { return p * (2.0 - p); }

double Ease::elasticOut(double p) {
  if (p <= 0) return 0;
  // The formula would give about 1.0005 here, so the end is returned outright.
  if (p >= 1) return 1;
  constexpr double period = 0.3;
  constexpr double shift = period / 4;  // starts the swing at the target with amplitude 1
  return std::pow(2.0, -10.0 * p) * std::sin((p - shift) * 2.0 * std::numbers::pi / period) + 1.0;
}

double Ease::apply(Easing easing, double p) {
  switch (easing) {
    case Easing::Linear: return linear(p);
    case Easing::QuadOut: return quadOut(p);
    case Easing::ElasticOut: return elasticOut(p);
  }
  return p;
}

}  // namespace runtime::tween
