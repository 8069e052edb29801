#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/timing/TickSource.h"
#include "runtime/core/Function.h"

namespace game_engine::timing {

// Calls scheduled in time units of a tenth of a second, counted in the frame ticks of one
// entity: the timer listens through the entity's scoped listeners (its TickSource), so it stops
// when the entity is destroyed.
class FrameTimer : public runtime::Object {
  RT_OBJECT(FrameTimer, runtime::Object)

  static constexpr double TIME_UNIT = 0.1;
  static inline const std::string TYPE_DELAY = "TYPE_DELAY";
  static inline const std::string TYPE_PERIODIC = "TYPE_PERIODIC";

  struct Registration {
    uint32_t added = 0;
    runtime::FunctionPtr function;
    std::string type;
    uint32_t delay = 0;
    uint32_t period = 0;
    bool nextTime = true;
    uint32_t duration = 0;
  };

  FrameTimer() = default;
  // Reads the frame rate of the source's stage once, here.
  explicit FrameTimer(std::unique_ptr<TickSource> ticks);

  void delayedCall(const runtime::FunctionPtr& f, double time);
  void periodicCall(const runtime::FunctionPtr& f, double period, bool nextTime = true, double duration = 0);
  void clear();
  void freeze() { stopTimer(); }
  void unFreeze() { startTimer(); }

  // Seconds as whole time units, rounded down.
  static uint32_t toUnits(double seconds);

  uint32_t frameRate() const { return _frame_rate; }
  uint32_t frameUnit() const { return _frame_unit; }
  uint32_t frameUnitCount() const { return _frame_unit_count; }
  // Whether the tick listener is attached (the entity's destruction detaches it).
  bool isStarted() const;
  std::size_t registrationCount() const { return _registered.size(); }

 private:
  void startTimer();
  void stopTimer();
  void onTick();
  void add(Registration r);

  uint32_t _frame_rate = 0;
  uint32_t _frame_unit = 0;
  uint32_t _frame_count = 0;
  uint32_t _frame_unit_count = 0;
  std::vector<Registration> _registered;
  std::unique_ptr<TickSource> ticks_;
  // Moves on at every clear, so a walk notices that its list was emptied under it.
  uint64_t generation_ = 0;
  runtime::FunctionPtr tick_;
};

}  // namespace game_engine::timing
