#pragma once

#include <cstdint>

#include "game_engine/body/Body.h"

namespace game_engine::body {

// A placeholder that a later unit shows until the body kept for the unit on frame `unit` of
// the game timeline takes its place.
class ReplaceableBody : public Body {
  RT_OBJECT(ReplaceableBody, Body)

  ReplaceableBody() = default;
  static void describe(runtime::ClassBuilder<ReplaceableBody>& b);

  // Frame of the unit whose kept body replaces this placeholder (editor-set).
  uint32_t unit = 0;
};

}  // namespace game_engine::body
