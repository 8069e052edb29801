#pragma once

#include "game_engine/progress_bar/ProgressBar.h"

namespace game_engine::progress_bar {

// A bar whose mask slides from left to right: it starts one mask width to the left of the
// fill and moves by a step's share of that width each step.
class HorizontalProgressBar : public ProgressBar {
  RT_OBJECT(HorizontalProgressBar, ProgressBar)

  HorizontalProgressBar() = default;

 protected:
  void initMask() override;
  void step(uint32_t count) override;
};

}  // namespace game_engine::progress_bar
