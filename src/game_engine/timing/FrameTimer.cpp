/*
 * Runs delayed and periodic calls from frame ticks. onTick gathers ticks into whole units and, at
 * each unit, walks the registrations and compares the units elapsed since each was added with its
 * delay or period. Adding a call attaches the tick listener, and removing the last one or clearing
 * detaches it.
 */
#include "game_engine/timing/FrameTimer.h"

#include <cmath>


namespace game_engine::timing {

RT_REGISTER(FrameTimer, "game_engine.timing")

FrameTimer::FrameTimer(std::unique_ptr<TickSource> ticks) : ticks_(std::move(ticks)) {
  // At 30 frames a second a unit is 3 ticks; with no source, or below 10 frames a second, it is 0
  // and onTick runs no calls.
  double rate = ticks_ ? ticks_->frameRate() : 0;
  _frame_rate = rate > 0 ? static_cast<uint32_t>(rate) : 0;
  _frame_unit = static_cast<uint32_t>(std::floor(_frame_rate * TIME_UNIT));
}

uint32_t FrameTimer::toUnits(double seconds) {
  double units = std::floor(seconds / TIME_UNIT);
  // Written as a negation so that NaN also gives 0, like negative times; 0.25 seconds gives 2.
  if (!(units > 0)) return 0;
  return units >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(units);
}

void FrameTimer::delayedCall(const runtime::FunctionPtr& f, double time) {
  Registration r;
  r.function = f;
  r.type = TYPE_DELAY;
  r.delay = toUnits(time);
  add(std::move(r));
}

void FrameTimer::periodicCall(const runtime::FunctionPtr& f, double period, bool nextTime, double duration) {
  Registration r;
  r.function = f;
  r.type = TYPE_PERIODIC;
  r.period = toUnits(period);
  r.nextTime = nextTime;
  r.duration = toUnits(duration);
  add(std::move(r));
}

void FrameTimer::add(Registration r) {
  if (!r.function) return;
  startTimer();
  r.added = _frame_unit_count;
  _registered.push_back(std::move(r));
}

void FrameTimer::clear() {
  _registered.clear();
  _frame_count = 0;
  _frame_unit_count = 0;
  ++generation_;
  stopTimer();
}

bool FrameTimer::isStarted() const { return ticks_ && tick_ && ticks_->hearsTicks(tick_); }

void FrameTimer::startTimer() {
  if (!ticks_ || isStarted()) return;
  if (!tick_) tick_ = runtime::fn(this, &FrameTimer::onTick);
  ticks_->startTicks(tick_);
}

void FrameTimer::stopTimer() {
  if (ticks_ && tick_) ticks_->stopTicks(tick_);
}

void FrameTimer::onTick() {
  // A call may drop the last outside reference to this timer.
  runtime::ObjectPtr keep = shared_from_this();
  ++_frame_count;
  if (_frame_unit == 0 || _frame_count % _frame_unit != 0) return;
  uint32_t u = ++_frame_unit_count;
  _frame_count = 0;
  const uint64_t generation = generation_;
  // By position, re-reading the length: calls may register or clear.
  for (std::size_t i = 0; i < _registered.size();) {
    // A copy, because a call that registers another can reallocate the vector.
    Registration r = _registered[i];
    uint32_t elapsed = u - r.added;
    bool removeIt = false;
    if (r.type == TYPE_PERIODIC) {
      // u equals r.added only for a call registered during this same walk; nextTime holds that one
      // back. The zero test guards the modulo.
      if ((!r.nextTime || u > r.added) && r.period != 0 && elapsed % r.period == 0) r.function->call({});
      // Checked after the call, so period 3 with duration 6 runs at 3 and 6, then goes.
      removeIt = r.duration != 0 && elapsed == r.duration;
    } else if (elapsed == r.delay) {
      r.function->call({});
      removeIt = true;
    }
    if (generation != generation_) break;  // cleared by the call
    if (removeIt) {
      _registered.erase(_registered.begin() + static_cast<long>(i));
      if (_registered.empty()) stopTimer();
    } else {
      ++i;
    }
  }
}

}  // namespace game_engine::timing
