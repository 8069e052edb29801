/*
 * Collects tick and render times as a sum, a maximum and a histogram, and works out means and
 * percentiles only when the summary is asked for.
 */
#include "runtime/host/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace runtime {

void FrameStats::Series::add(double ms) {
  // 1.234 ms is counted under key 123.
  ++counts[std::llround(ms * 100)];
  sum += ms;
  max = std::max(max, ms);
}

double FrameStats::Series::mean(long frames) const { return frames ? sum / static_cast<double>(frames) : 0; }

double FrameStats::Series::p95(long frames) const {
  if (!frames) return 0;
  // For 30 frames, 28.5 rounds up to rank 29; the counts are then added in ascending order of time
  // until they reach it.
  const long rank = std::max(1L, static_cast<long>(std::ceil(0.95 * static_cast<double>(frames))));
  long seen = 0;
  for (const auto& [hundredths, count] : counts) {
    seen += count;
    if (seen >= rank) return static_cast<double>(hundredths) / 100;
  }
  return max;
}

void FrameStats::record(double tick_ms, double render_ms) {
  ticks_.add(tick_ms);
  renders_.add(render_ms);
  ++frames_;
  // Frames of 5 + 1 and 2 + 6 ms give 8, not the 11 of both maxima.
  worst_frame_ = std::max(worst_frame_, tick_ms + render_ms);
}

std::string FrameStats::summary() const {
  char line[256];
  std::snprintf(line, sizeof line,
                "frames %ld, tick mean %.2f ms, p95 %.2f ms, max %.2f ms, render mean %.2f ms, p95 %.2f ms, max %.2f ms, "
                "worst frame %.2f ms",
                frames_, ticks_.mean(frames_), ticks_.p95(frames_), ticks_.max, renders_.mean(frames_), renders_.p95(frames_),
                renders_.max, worst_frame_);
  return line;
}

}  // namespace runtime
