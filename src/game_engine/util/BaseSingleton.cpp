/*
 * Holds one construction lock for each player, attached to the current player, so all singleton
 * classes used under that player read and write the same flag.
 */
#include "game_engine/util/BaseSingleton.h"
#include "runtime/core/Player.h"

namespace game_engine::util {

RT_REGISTER(BaseSingleton, "game_engine.util")

namespace {
struct SingletonLock {
  bool locked = true;
};
bool& lockedFlag() { return runtime::Player::current().attached<SingletonLock>().locked; }
}  // namespace

void BaseSingleton::lock() { lockedFlag() = true; }
void BaseSingleton::unLock() { lockedFlag() = false; }
bool BaseSingleton::isLocked() { return lockedFlag(); }

}  // namespace game_engine::util
