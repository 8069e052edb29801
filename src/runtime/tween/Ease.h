#pragma once

namespace runtime::tween {

enum class Easing { Linear, QuadOut, ElasticOut };

// Easing curves over the normalised time p in 0..1, giving the share of the change done.
// Every curve gives exactly 0 at p = 0 and exactly 1 at p = 1.
class Ease {
 public:
  // p
  static double linear(double p);
  // Quadratic ease-out: 1 - (1 - p)^2, fast at first and slowing to a stop.
  static double quadOut(double p);
  // Elastic ease-out with amplitude 1 and period 0.3 of the duration:
  // 2^(-10 p) * sin((p - 0.075) * 2 pi / 0.3) + 1. It overshoots the target (by about 37 %
  // at p = 0.15) and settles on it with shrinking swings.
  static double elasticOut(double p);
  static double apply(Easing easing, double p);
};

}  // namespace runtime::tween
