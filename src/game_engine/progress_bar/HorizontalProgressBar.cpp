/*
 * Computes the mask's place afresh from the step count, so rounding errors do not build up.
 */
#include "game_engine/progress_bar/HorizontalProgressBar.h"

namespace game_engine::progress_bar {

RT_REGISTER(HorizontalProgressBar, "game_engine.progress_bar")

void HorizontalProgressBar::initMask() {
  ProgressBar::initMask();
  p_mask->setX(p_mask->x() - p_mask->width());
}

void HorizontalProgressBar::step(uint32_t count) {
  if (_steps == 0) return;
  // With width 200 and 50 steps, count 10 gives 40.
  p_mask->setX(initial_pos.x + static_cast<double>(count) * p_mask->width() / static_cast<double>(_steps));
}

}  // namespace game_engine::progress_bar
