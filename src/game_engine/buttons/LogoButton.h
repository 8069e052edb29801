#pragma once

#include "game_engine/buttons/SmartButton.h"

namespace game_engine::buttons {

// The partner portal's logo: opens the portal tagged with the logo zone.
class LogoButton : public SmartButton {
  RT_OBJECT(LogoButton, SmartButton)

  static inline const std::string LOGO_ZONE = "logo_button";

 protected:
  void clickFunction() override;
};

}  // namespace game_engine::buttons
