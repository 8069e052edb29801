#pragma once

#include "game_engine/buttons/SmartButton.h"

namespace game_engine::buttons {

// Asks the enclosing unit for the replay action. One-time.
class ReplayButton : public SmartButton {
  RT_OBJECT(ReplayButton, SmartButton)
  void construct() override;
};

}  // namespace game_engine::buttons
