#pragma once

#include "game_engine/entity/Entity.h"

namespace particles {

// A small glint of the effects: takes no pointer input and stands at a random angle.
class Sparkle : public game_engine::entity::Entity {
  RT_OBJECT(Sparkle, game_engine::entity::Entity)

  void construct() override;
};

}  // namespace particles
