#pragma once

#include "game_engine/entity/Entity.h"

namespace fclass {

// An entity with no behaviour of its own: authored clips use it to take part in the entity
// lifecycle (creation, destruction, callbacks) without code of their own.
class EmptyClass : public game_engine::entity::Entity {
  RT_OBJECT(EmptyClass, game_engine::entity::Entity)
};

}  // namespace fclass
