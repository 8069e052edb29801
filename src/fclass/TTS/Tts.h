#pragma once

#include <string>

#include "game_engine/units/TitleScreen.h"
#include "runtime/tween/Tweener.h"

namespace fclass::TTS {

// The game's title screen: its controls grow out of nothing with an elastic bounce, the next
// button turning once, and the next button then pulses for as long as the screen is shown.
class Tts : public game_engine::units::TitleScreen {
  RT_OBJECT(Tts, game_engine::units::TitleScreen)

  // One control's entrance: after `delay` seconds it grows to `scale` (and turns to `rotation`
  // when that is not 0) over `duration` seconds.
  struct Entrance {
    std::string name;
    double delay;
    double duration;
    double scale;
    double rotation = 0;
  };
  static const std::vector<Entrance>& entrances();

  static constexpr double PULSE_SCALE = 1.1;
  static constexpr double PULSE_SECONDS = 1.5;

  void construct() override;

 protected:
  void destroy() override;

 private:
  void hideControls();
  void startEntrance();
  void pulseUp();
  void pulseDown();
  void pulseNextButton(double scale, void (Tts::*then)());
  bool shown() const;

  runtime::tween::Tweener::Id _pulse = 0;
  bool _left = false;
};

}  // namespace fclass::TTS
