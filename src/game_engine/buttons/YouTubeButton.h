#pragma once

#include "game_engine/buttons/SmartButton.h"

namespace game_engine::buttons {

// Opens the game's video channel in a new browser window.
class YouTubeButton : public SmartButton {
  RT_OBJECT(YouTubeButton, SmartButton)

  static inline const std::string BUTTON_NAME = "youtube_button";

 protected:
  void clickFunction() override;
};

}  // namespace game_engine::buttons
