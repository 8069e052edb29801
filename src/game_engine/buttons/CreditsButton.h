#pragma once

#include "game_engine/buttons/SmartButton.h"

namespace game_engine::buttons {

// Asks the enclosing game frame for the credits action. One-time.
class CreditsButton : public SmartButton {
  RT_OBJECT(CreditsButton, SmartButton)
  void construct() override;
};

}  // namespace game_engine::buttons
