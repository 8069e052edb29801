/*
 * Turns the minimum time into a step count and takes at most one step per call, so time and loaded
 * fraction both hold the bar back.
 */
#include "game_engine/progress_bar/LoadingBar.h"

#include <cmath>

#include "runtime/display/Stage.h"

namespace game_engine::progress_bar {

RT_REGISTER(LoadingBar, "game_engine.progress_bar")

namespace {
constexpr double kDefaultFrameRate = 30;
}

void LoadingBar::construct() {
  HorizontalProgressBar::construct();
  n_mask = getChildByName(MASK_NAME);
}

bool LoadingBar::load(double fraction) {
  if (_steps == 0) return false;
  // With 60 steps and fraction 0.5, count 29 still moves; count 30 waits.
  if (static_cast<double>(count()) / static_cast<double>(_steps) < fraction) return move();
  return false;
}

void LoadingBar::setDalay(double delay) {
  runtime::Stage* s = stage();
  if (!s) s = runtime::Stage::current();
  double rate = s ? s->frameRate() : kDefaultFrameRate;
  double whole = std::floor(delay * rate);
  if (!(whole >= 1)) whole = 1;  // also for a delay that is no number
  // Converting a double beyond the uint32_t range would be undefined.
  if (whole > 4294967295.0) whole = 4294967295.0;
  steps(static_cast<uint32_t>(whole));
}

}  // namespace game_engine::progress_bar
