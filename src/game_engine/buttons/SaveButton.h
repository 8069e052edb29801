#pragma once

#include "game_engine/buttons/SmartButton.h"

namespace game_engine::buttons {

// Asks the enclosing end screen for the save action.
class SaveButton : public SmartButton {
  RT_OBJECT(SaveButton, SmartButton)
};

}  // namespace game_engine::buttons
