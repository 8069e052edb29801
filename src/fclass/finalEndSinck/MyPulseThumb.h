#pragma once

#include "game_engine/buttons/PulseThumb.h"

namespace fclass::finalEndSinck {

// The end screen's promotion thumb: a slower pulse (one second each way), drawn from a cached
// bitmap of itself.
class MyPulseThumb : public game_engine::buttons::PulseThumb {
  RT_OBJECT(MyPulseThumb, game_engine::buttons::PulseThumb)

  static constexpr double PULSE_SECONDS = 1;

  void construct() override;

 protected:
  void setDefaults() override;
};

}  // namespace fclass::finalEndSinck
