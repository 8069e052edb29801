#pragma once

#include "game_engine/buttons/Thumb.h"

namespace game_engine::buttons {

// A thumb that grows and shrinks without end, to draw the eye, for as long as it is enabled.
class PulseThumb : public Thumb {
  RT_OBJECT(PulseThumb, Thumb)

  // Sets the button's enabled state and starts one more pulse, from the scale it has now.
  void setEnabled(bool v) override;

 protected:
  void setDefaults() override;
  void create() override;
  // Grows by `scale_factor` over `scale_duration` seconds, then shrinks back the same way;
  // then pulses again when still enabled.
  void pulse();

  double scale_factor = SCALE_FACTOR;
  double scale_duration = SCALE_DURATION;

 private:
  static constexpr double SCALE_FACTOR = 1.2;
  static constexpr double SCALE_DURATION = 0.6;

  void shrink();
  void pulseAgain();
};

}  // namespace game_engine::buttons
