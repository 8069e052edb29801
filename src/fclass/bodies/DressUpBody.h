#pragma once

#include "game_engine/body/Body.h"

namespace fclass::bodies {

// The dress-up screen's character: its item children are CharacterItems::names().
class DressUpBody : public game_engine::body::Body {
  RT_OBJECT(DressUpBody, game_engine::body::Body)
};

}  // namespace fclass::bodies
