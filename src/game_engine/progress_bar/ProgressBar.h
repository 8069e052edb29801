#pragma once

#include <cstdint>
#include <string>

#include "game_engine/entity/Entity.h"
#include "runtime/geom/Point.h"

namespace game_engine::progress_bar {

// A mask slid over a fill in a fixed number of steps, from empty to full. The mask is the
// editor-placed child "n_mask" or, failing that, one made over the required clip "fill".
class ProgressBar : public entity::Entity {
  RT_OBJECT(ProgressBar, entity::Entity)

  ProgressBar() = default;
  void construct() override;

  uint32_t steps() const { return _steps; }
  // Sets the number of steps and empties the bar.
  void steps(uint32_t n);
  uint32_t count() const { return _count; }
  // Called when the bar becomes full.
  void done_func(runtime::FunctionPtr f) { _done_func = std::move(f); }
  bool full() const { return _count >= _steps; }

  // One step towards full, unless full already; answers whether the bar is full.
  bool move();
  // One step back, unless empty already; answers whether the bar is empty.
  bool moveBack();

  const runtime::DisplayObjectPtr& mask() const { return p_mask; }

 protected:
  static inline const std::string MASK_NAME = "n_mask";
  static inline const std::string BG_NAME = "fill";

  void create() override;
  // Hooks: at creation; at construction, before the empty position is taken; placing the mask
  // for a count of steps; when the bar has become full.
  virtual void init() {}
  virtual void initMask() {}
  virtual void step(uint32_t count) {}
  virtual void done();

  runtime::DisplayObjectPtr p_mask;
  uint32_t _steps = 0;
  runtime::FunctionPtr _done_func;
  runtime::Point initial_pos;

 private:
  runtime::DisplayObjectPtr findOrMakeMask();
  static runtime::DisplayObjectPtr maskOver(runtime::Clip& fill);

  uint32_t _count = 0;
};

}  // namespace game_engine::progress_bar
