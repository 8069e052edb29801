#include "runtime/platform/Random.h"

#include <cmath>
#include <random>

namespace runtime {

namespace {
__extension__ using Wide = unsigned __int128;

std::mt19937_64& engine() {
  static std::mt19937_64 e(std::random_device{}());
  return e;
}
}  // namespace

void Random::seed(uint64_t seed) { engine().seed(seed); }

// The standard distributions are not the same in every standard library (libc++ in the browser
// build, libstdc++ on the desktop), so a seeded run would differ between them. These are written
// out: the engine's 64 bits scaled into [0, 1), and Lemire's multiply-and-reject for integers,
// which is what libstdc++ does, so desktop runs keep their sequences.
double Random::next() {
  double r = static_cast<double>(engine()()) / 18446744073709551616.0;  // 2^64
  return r < 1.0 ? r : std::nextafter(1.0, 0.0);
}

uint32_t Random::below(uint32_t n) {
  if (n == 0) return 0;
  const uint64_t range = n;
  Wide product = static_cast<Wide>(engine()()) * range;
  uint64_t low = static_cast<uint64_t>(product);
  if (low < range) {
    const uint64_t threshold = (0 - range) % range;
    while (low < threshold) {
      product = static_cast<Wide>(engine()()) * range;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 64);
}

}  // namespace runtime
