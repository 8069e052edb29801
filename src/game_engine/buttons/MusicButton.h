#pragma once

#include "game_engine/buttons/BaseButton.h"

namespace game_engine::buttons {

// Switches the music on (frame 1) and off (frame 2), showing the current setting.
class MusicButton : public BaseButton {
  RT_OBJECT(MusicButton, BaseButton)

  void construct() override;

 protected:
  static constexpr int MUSIC_ON_FRAME = 1;
  static constexpr int MUSIC_OFF_FRAME = 2;

  void init() override;
  void clickMusic(const runtime::Value& event);
  // Shows the setting that the sound manager has now.
  void initMusic();
};

}  // namespace game_engine::buttons
