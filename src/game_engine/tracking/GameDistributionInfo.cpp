/*
 * Stores the identifier on the first non-null value and ignores later ones; an unset identifier
 * reads as a shared empty string.
 */
#include "game_engine/tracking/GameDistributionInfo.h"

namespace game_engine::tracking {

RT_REGISTER(GameDistributionInfo, "game_engine.tracking")

const std::string& GameDistributionInfo::gid() const {
  static const std::string none;
  return _gid ? *_gid : none;
}

void GameDistributionInfo::gid(const runtime::Value& value) {
  if (!_gid && !value.isNullish()) _gid = value.toString();
}

}  // namespace game_engine::tracking
