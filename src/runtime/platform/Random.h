#pragma once

#include <cstdint>

namespace runtime {

// The uniform random source; seedable (`--seed`) so runs and tests are repeatable.
class Random {
 public:
  static void seed(uint64_t seed);
  // Uniform in [0, 1).
  static double next();
  // Uniform integer in [0, n) (0 when n is 0).
  static uint32_t below(uint32_t n);
};

}  // namespace runtime
