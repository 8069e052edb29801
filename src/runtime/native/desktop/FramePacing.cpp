/*
 * Keeps a time stamp for each presented frame and derives the report from neighbouring stamps only
 * when asked, so recording stays a single append.
 */
#include "runtime/native/desktop/FramePacing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace runtime::desktop {

void FramePacing::framePresented(Clock::time_point at) { times_.push_back(at); }

double FramePacing::firstFrameMs() const {
  if (times_.empty()) return 0;
  return std::chrono::duration<double, std::milli>(times_.front() - start_).count();
}

std::string FramePacing::summary() const {
  std::vector<double> gaps;
  // n frames give n - 1 gaps; with fewer than two frames the interval figures stay 0.
  for (std::size_t i = 1; i < times_.size(); ++i) {
    gaps.push_back(std::chrono::duration<double, std::milli>(times_[i] - times_[i - 1]).count());
  }
  double mean = 0, sd = 0, lo = 0, hi = 0;
  if (!gaps.empty()) {
    for (double g : gaps) mean += g;
    mean /= double(gaps.size());
    // Population deviation, divided by the number of gaps: gaps of 16 and 18 ms give mean 17 and
    // sd 1.
    for (double g : gaps) sd += (g - mean) * (g - mean);
    sd = std::sqrt(sd / double(gaps.size()));
    lo = *std::min_element(gaps.begin(), gaps.end());
    hi = *std::max_element(gaps.begin(), gaps.end());
  }
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "[Player] frames %ld, interval mean %.2f ms, sd %.2f ms, min %.2f ms, max %.2f ms, first frame %.1f ms after the program started",
                frames(), mean, sd, lo, hi, firstFrameMs());
  return buf;
}

}  // namespace runtime::desktop
