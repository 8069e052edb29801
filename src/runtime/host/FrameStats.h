#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace runtime {

// What each frame cost: the time of its tick and of its rendering, summed up at the end of a run
// as one line: "frames N, tick mean A ms, p95 B ms, max C ms, render mean D ms, p95 E ms, max F ms,
// worst frame G ms" (G: the largest tick + render of one frame). Its memory does not grow with the
// run: times are counted per hundredth of a millisecond (the precision of the line), not kept.
class FrameStats {
 public:
  void record(double tick_ms, double render_ms);
  long frames() const { return frames_; }
  std::string summary() const;
  // How many different times are counted (each series); bounded by the spread of the times.
  std::size_t countedTimes() const { return ticks_.counts.size() + renders_.counts.size(); }

 private:
  struct Series {
    std::map<long long, long> counts;  // hundredths of a millisecond -> frames
    double sum = 0;
    double max = 0;
    void add(double ms);
    double mean(long frames) const;
    // The 95th percentile by nearest rank: the smallest time that at least 95 % of the frames keep to.
    double p95(long frames) const;
  };

  Series ticks_;
  Series renders_;
  long frames_ = 0;
  double worst_frame_ = 0;
};

}  // namespace runtime
