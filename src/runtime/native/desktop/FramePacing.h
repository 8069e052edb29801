#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace runtime::desktop {

// Records when frames were presented, to report pacing: how many, the spread of the intervals
// between them, and the time from start-up to the first one.
class FramePacing {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FramePacing(Clock::time_point process_start = Clock::now()) : start_(process_start) {}
  void framePresented(Clock::time_point at = Clock::now());
  long frames() const { return static_cast<long>(times_.size()); }
  double firstFrameMs() const;
  // "frames N, interval mean M ms, sd S ms, min A ms, max B ms, first frame F ms after the program started"
  std::string summary() const;

 private:
  Clock::time_point start_;
  std::vector<Clock::time_point> times_;
};

}  // namespace runtime::desktop
