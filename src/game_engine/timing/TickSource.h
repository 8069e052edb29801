#pragma once

#include "runtime/core/Function.h"

namespace game_engine::timing {

// The frame ticks a FrameTimer counts: those of its owner (an entity), heard while the owner
// lives. Owned here so that the timer needs no entity; the entity framework gives each timer one.
class TickSource {
 public:
  virtual ~TickSource() = default;
  // Frames a second of the owner's stage (the running stage while it has none); 0 without one.
  virtual double frameRate() const = 0;
  // Ticks reach `tick` from now on, until stopTicks or the owner's end.
  virtual void startTicks(const runtime::FunctionPtr& tick) = 0;
  virtual void stopTicks(const runtime::FunctionPtr& tick) = 0;
  // Whether `tick` still hears the ticks (false once the owner is gone).
  virtual bool hearsTicks(const runtime::FunctionPtr& tick) const = 0;
};

}  // namespace game_engine::timing
