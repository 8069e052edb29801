#include "runtime/host/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace runtime {

namespace {

struct Spread {
  double mean = 0, p95 = 0, max = 0;
};

// The 95th percentile by nearest rank: the smallest time that at least 95 % of the frames keep to.
Spread spreadOf(std::vector<double> times) {
  if (times.empty()) return {};
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  const std::size_t rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
  return {std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(n), times[std::max<std::size_t>(rank, 1) - 1],
          times.back()};
}

}  // namespace

void FrameStats::record(double tick_ms, double render_ms) {
  ticks_.push_back(tick_ms);
  renders_.push_back(render_ms);
  worst_frame_ = std::max(worst_frame_, tick_ms + render_ms);
}

std::string FrameStats::summary() const {
  const Spread tick = spreadOf(ticks_), render = spreadOf(renders_);
  char line[256];
  std::snprintf(line, sizeof line,
                "frames %ld, tick mean %.2f ms, p95 %.2f ms, max %.2f ms, render mean %.2f ms, p95 %.2f ms, max %.2f ms, "
                "worst frame %.2f ms",
                frames(), tick.mean, tick.p95, tick.max, render.mean, render.p95, render.max, worst_frame_);
  return line;
}

}  // namespace runtime
