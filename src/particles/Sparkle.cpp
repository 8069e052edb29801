#include "particles/Sparkle.h"

#include "runtime/platform/Random.h"

namespace particles {

RT_REGISTER(Sparkle, "particles")

void Sparkle::construct() {
  Entity::construct();
  setMouseEnabled(false);
  setMouseChildren(false);
  setEnabled(false);
  // From -180 degrees up to, not including, 180.
  setRotation(runtime::Random::next() * 360 - 180);
}

}  // namespace particles
