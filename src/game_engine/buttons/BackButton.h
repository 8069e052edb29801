#pragma once

#include "game_engine/buttons/SmartButton.h"

namespace game_engine::buttons {

// Asks the enclosing game frame for the back action. One-time.
class BackButton : public SmartButton {
  RT_OBJECT(BackButton, SmartButton)
  void construct() override;
};

}  // namespace game_engine::buttons
