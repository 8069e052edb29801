/*
 * Keeps the inside flag, the pending press and the excursion count that together decide when a
 * press becomes a click.
 */
#include "game_engine/buttons/MovieButtonStates.h"

namespace game_engine::buttons {

bool MovieButtonStates::rollOver() {
  if (!set_hover_ || inside_) return false;
  inside_ = true;
  return true;
}

MovieButtonStates::RollOut MovieButtonStates::rollOut(runtime::Point local) {
  RollOut result;
  if (!inside_) return result;
  result.accepted = true;
  ++roll_out_counter_;
  inside_ = false;
  if (pending_press_ && *pending_press_ == local) {
    pending_press_.reset();
    result.click = true;
  }
  return result;
}

void MovieButtonStates::press(runtime::Point local) {
  pending_press_ = local;
  roll_out_counter_ = 0;
}

bool MovieButtonStates::release(int current_frame) {
  if (!pending_press_) return false;
  // Press, out, back and release: the frame is 2 but the count is 1, so it clicks. With two
  // excursions the count is 2 and the press stays pending.
  if (current_frame != CLICK_FRAME && roll_out_counter_ != 1) return false;
  pending_press_.reset();
  return true;
}

}  // namespace game_engine::buttons
