#pragma once

#include "game_engine/units/Unit.h"

namespace game_engine::units {

// The title screen unit.
class TitleScreen : public Unit {
  RT_OBJECT(TitleScreen, Unit)
  void construct() override;
};

}  // namespace game_engine::units
