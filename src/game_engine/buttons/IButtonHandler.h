#pragma once

#include "runtime/core/Function.h"

namespace game_engine::buttons {

class BaseButton;

// Screens that hand out click handlers to the buttons they hold, chosen by the button's class.
class IButtonHandler {
 public:
  virtual ~IButtonHandler() = default;
  // The function that should handle clicks of that button, or null.
  virtual runtime::FunctionPtr getHandler(BaseButton& button) = 0;
};

}  // namespace game_engine::buttons
