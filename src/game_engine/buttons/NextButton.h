#pragma once

#include "game_engine/buttons/SmartButton.h"

namespace game_engine::buttons {

// Asks the enclosing unit for the next action. One-time.
class NextButton : public SmartButton {
  RT_OBJECT(NextButton, SmartButton)
  void construct() override;
};

}  // namespace game_engine::buttons
