#include "runtime/render/AlphaBlur.h"

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

int64_t power(int64_t base, int exponent) {
  int64_t v = 1;
  for (int i = 0; i < exponent; ++i) v *= base;
  return v;
}

// The sums of the boxes of `2r + 1` values along `padded` (r zeros on each side of the live
// values), into `out`: out[k] adds padded[k] to padded[k + 2r].
void boxSums(const int64_t* padded, int count, int radius, int64_t* out) {
  int64_t sum = 0;
  for (int j = 0; j < 2 * radius; ++j) sum += padded[j];
  for (int k = 0; k < count; ++k) {
    sum += padded[k + 2 * radius];
    out[k] = sum;
    sum -= padded[k];
  }
}

}  // namespace

bool AlphaBlur::fits(int radius_x, int radius_y, int passes) {
  // 255 (2rx + 1)^p (2ry + 1)^p, in logarithms: within 2^62 leaves room for the running sums.
  double bits = std::log2(255.0) + passes * (std::log2(2.0 * radius_x + 1) + std::log2(2.0 * radius_y + 1));
  return bits < 62;
}

double AlphaBlur::divisor(int radius_x, int radius_y, int passes) {
  return 255.0 * static_cast<double>(power(2 * radius_x + 1, passes)) * static_cast<double>(power(2 * radius_y + 1, passes));
}

void AlphaBlur::blur(SumPlane& plane, int radius_x, int radius_y, int passes) {
  if (plane.live.empty()) return;
  if (radius_x > 0) across(plane, radius_x, passes);
  if (radius_y > 0)
    for (int pass = 0; pass < passes; ++pass) down(plane, radius_y);
}

// Every pass along each live row in turn, while the row is at hand: the live values, with room
// for all the passes' reach on each side, go back and forth between two buffers.
void AlphaBlur::across(SumPlane& plane, int radius, int passes) {
  const PixelRect live = plane.live;
  const int reach = radius * passes;
  const int out0 = std::max(0, live.x0 - reach), out1 = std::min(plane.width, live.x1 + reach);
  // Index k of a buffer is plane column out0 - radius + k.
  const size_t size = static_cast<size_t>(out1 - out0) + 2 * radius;
  std::vector<int64_t> from(size), to(size);
  for (int y = live.y0; y < live.y1; ++y) {
    int64_t* row = plane.row(y);
    std::fill(from.begin(), from.end(), 0);
    std::copy(row + live.x0, row + live.x1, from.begin() + (live.x0 - out0) + radius);
    int x0 = live.x0, x1 = live.x1;
    for (int pass = 0; pass < passes; ++pass) {
      const int next0 = std::max(out0, x0 - radius), next1 = std::min(out1, x1 + radius);
      // The boxes around next0..next1 read from[next0 - out0 .. next1 - out0 + 2r): zeros past x0 and x1.
      std::fill(to.begin(), to.end(), 0);
      boxSums(from.data() + (next0 - out0), next1 - next0, radius, to.data() + (next0 - out0) + radius);
      from.swap(to);
      x0 = next0, x1 = next1;
    }
    std::copy(from.begin() + (x0 - out0) + radius, from.begin() + (x1 - out0) + radius, row + x0);
  }
  plane.live.x0 = out0, plane.live.x1 = out1;
}

// One pass down the live columns, row by row over what it reaches: the sums step down all the
// columns at once. Row y's sums take in row y + r (not written yet: r > 0) and replace row y,
// whose values, to be taken off the sums r rows later, are kept in a ring of the last r + 1.
void AlphaBlur::down(SumPlane& plane, int radius) {
  const PixelRect live = plane.live;
  const int x0 = live.x0, width = live.x1 - live.x0, kept = radius + 1;
  const int out0 = std::max(0, live.y0 - radius), out1 = std::min(plane.height, live.y1 + radius);
  auto isLive = [&](int y) { return y >= live.y0 && y < live.y1; };
  std::vector<int64_t> sums(static_cast<size_t>(width), 0), zeros(static_cast<size_t>(width), 0);
  std::vector<int64_t> ring(static_cast<size_t>(kept) * width);
  auto saved = [&](int y) { return ring.data() + static_cast<size_t>(y % kept) * width; };
  for (int y = std::max(live.y0, out0 - radius); y < std::min(live.y1, out0 + radius); ++y) {
    const int64_t* row = plane.row(y) + x0;
    for (int x = 0; x < width; ++x) sums[x] += row[x];
  }
  for (int y = out0; y < out1; ++y) {
    int64_t* __restrict row = plane.row(y) + x0;
    int64_t* __restrict keep = saved(y);
    const int64_t* __restrict ahead = isLive(y + radius) ? plane.row(y + radius) + x0 : zeros.data();
    const int64_t* __restrict behind = isLive(y - radius) ? saved(y - radius) : zeros.data();
    int64_t* __restrict sum = sums.data();
    for (int x = 0; x < width; ++x) {
      keep[x] = row[x];
      const int64_t s = sum[x] + ahead[x];
      row[x] = s;
      sum[x] = s - behind[x];
    }
  }
  plane.live.y0 = out0, plane.live.y1 = out1;
}

}  // namespace runtime
