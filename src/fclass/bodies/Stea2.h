#pragma once

#include <cstdint>

#include "game_engine/entity/Animation.h"

namespace fclass::bodies {

// A star burst: made at run time at a point, plays once with its nested clips and takes itself
// off the display when its frame 29 announces that it is done.
class Stea2 : public game_engine::entity::Animation {
  RT_OBJECT(Stea2, game_engine::entity::Animation)

  static constexpr int DONE_FRAME = 29;

  // A fractional position is cut toward zero.
  explicit Stea2(double x = 0, double y = 0) : _at_x(static_cast<int32_t>(x)), _at_y(static_cast<int32_t>(y)) {}

  void construct() override;

 private:
  void announceOwnDone();
  void removeFromParent();

  int32_t _at_x;
  int32_t _at_y;
};

}  // namespace fclass::bodies
