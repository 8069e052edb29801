#pragma once

#include "game_engine/units/GameFrame.h"

namespace game_engine::units {

// The credits screen: back, social, portal and studio links; nothing beyond the game frame.
class Credits : public GameFrame {
  RT_OBJECT(Credits, GameFrame)
  void construct() override;
};

}  // namespace game_engine::units
