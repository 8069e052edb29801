#pragma once

#include "game_engine/body/ReplaceableBody.h"

namespace fclass::bodies {

// The end screen's placeholder for the dressed character; it holds the same item children as
// DressUpBody (CharacterItems::names()), so the kept body can take its place.
class ReplaceBodyDressUp : public game_engine::body::ReplaceableBody {
  RT_OBJECT(ReplaceBodyDressUp, game_engine::body::ReplaceableBody)
};

}  // namespace fclass::bodies
