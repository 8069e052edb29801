/*
 * Keeps the first platform text written and ignores later ones; before any write, the getter
 * returns a shared empty string.
 */
#include "game_engine/info/PlatformInfo.h"

namespace game_engine::info {

RT_REGISTER(PlatformInfo, "game_engine.info")

const std::string& PlatformInfo::platform() const {
  static const std::string none;
  return _platform ? *_platform : none;
}

void PlatformInfo::platform(const std::string& value) {
  if (!_platform) _platform = value;
}

}  // namespace game_engine::info
