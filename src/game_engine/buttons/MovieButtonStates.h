#pragma once

#include <cstdint>
#include <optional>

#include "runtime/geom/Point.h"

namespace game_engine::buttons {

// The press, release and roll-out rule of a movie button, apart from the display: it decides
// which pointer notices a button accepts and when a press becomes a click. A click is a press
// on the button followed by a release on it, with at most one excursion of the pointer outside
// in between; a press that stays pending is completed by a later release under the same rule.
// Positions are in the button's own coordinates.
class MovieButtonStates {
 public:
  static constexpr int NORMAL_FRAME = 1;
  static constexpr int ROLL_FRAME = 2;
  static constexpr int CLICK_FRAME = 3;

  struct RollOut {
    bool accepted = false;  // the button thought the pointer was inside
    bool click = false;     // the roll-out completes the pending press
  };

  // Accepted only with hover on and the pointer not yet inside; marks it inside.
  bool rollOver();
  // Accepted only while inside; counts the excursion and marks it outside. It completes the
  // pending press when it happens exactly where the press did (the button moved away from a
  // still pointer).
  RollOut rollOut(runtime::Point local);
  // Remembers the press and restarts the excursion count.
  void press(runtime::Point local);
  // Whether the release completes the pending press: shown pressed, or exactly one
  // excursion since the press. A completed press is forgotten; otherwise it stays pending.
  bool release(int current_frame);

  // What the pointer test found (a button created or released under the pointer).
  void setInside(bool v) { inside_ = v; }
  bool inside() const { return inside_; }
  bool setHover() const { return set_hover_; }
  void setSetHover(bool v) { set_hover_ = v; }
  bool pressPending() const { return pending_press_.has_value(); }
  uint32_t rollOutCounter() const { return roll_out_counter_; }

 private:
  bool inside_ = false;
  bool set_hover_ = true;
  std::optional<runtime::Point> pending_press_;
  uint32_t roll_out_counter_ = 0;
};

}  // namespace game_engine::buttons
