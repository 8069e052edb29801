/*
 * Keeps the shared flag in a function-local static, so it starts as locked even when first read
 * during static initialization.
 */
#include "game_engine/util/BaseSingleton.h"

namespace game_engine::util {

RT_REGISTER(BaseSingleton, "game_engine.util")

namespace {
bool& lockedFlag() {
  static bool locked = true;
  return locked;
}
}  // namespace

void BaseSingleton::lock() { lockedFlag() = true; }
void BaseSingleton::unLock() { lockedFlag() = false; }
bool BaseSingleton::isLocked() { return lockedFlag(); }

}  // namespace game_engine::util
