/*
 * Draws every number from one shared engine, which starts from random_device until seed() restarts
 * its sequence.
 */
#include "runtime/platform/Random.h"

#include <random>

namespace runtime {

namespace {
std::mt19937_64& engine() {
  static std::mt19937_64 e(std::random_device{}());
  return e;
}
}  // namespace

void Random::seed(uint64_t seed) { engine().seed(seed); }

double Random::next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }

uint32_t Random::below(uint32_t n) {
  if (n == 0) return 0;
  // Both bounds are inclusive, hence n - 1, which would wrap around for n = 0.
  return std::uniform_int_distribution<uint32_t>(0, n - 1)(engine());
}

}  // namespace runtime
