#pragma once

#include "game_engine/buttons/BaseButton.h"

namespace game_engine::buttons {

// Switches the sound effects on (frame 1) and off (frame 2), showing the current setting.
class SoundsButton : public BaseButton {
  RT_OBJECT(SoundsButton, BaseButton)

  void construct() override;

 protected:
  static constexpr int SOUNDS_ON_FRAME = 1;
  static constexpr int SOUNDS_OFF_FRAME = 2;

  void init() override;
  void clickSounds(const runtime::Value& event);
  // Shows the setting that the sound manager has now.
  void initSounds();
};

}  // namespace game_engine::buttons
