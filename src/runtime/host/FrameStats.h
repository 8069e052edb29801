#pragma once

#include <string>
#include <vector>

namespace runtime {

// What each frame cost: the time of its tick and of its rendering, summed up at the end of a run
// as one line: "frames N, tick mean A ms, p95 B ms, max C ms, render mean D ms, p95 E ms, max F ms,
// worst frame G ms" (G: the largest tick + render of one frame).
class FrameStats {
 public:
  void record(double tick_ms, double render_ms);
  long frames() const { return static_cast<long>(ticks_.size()); }
  std::string summary() const;

 private:
  std::vector<double> ticks_;
  std::vector<double> renders_;
  double worst_frame_ = 0;
};

}  // namespace runtime
