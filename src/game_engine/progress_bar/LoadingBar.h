#pragma once

#include "game_engine/progress_bar/HorizontalProgressBar.h"

namespace game_engine::progress_bar {

// The preloader's bar: it never gets ahead of the loaded fraction, and its number of steps
// comes from the minimum loading time at the stage's frame rate.
class LoadingBar : public HorizontalProgressBar {
  RT_OBJECT(LoadingBar, HorizontalProgressBar)

  LoadingBar() = default;
  void construct() override;

  // One step when the bar is behind `fraction` (0 to 1); answers whether that made it full.
  bool load(double fraction);
  // Steps for `delay` seconds at the stage's frame rate, one at the least: a bar without
  // steps could never report itself full.
  void setDalay(double delay);

  // The editor-placed mask.
  runtime::DisplayObjectPtr n_mask;
};

}  // namespace game_engine::progress_bar
