/*
 * Copies the editor-set gid into the record before publishing it under the tag by which
 * GameDistribution looks it up.
 */
#include "game_engine/tracking/GameDistributionUI.h"

namespace game_engine::tracking {

RT_REGISTER(GameDistributionUI, "game_engine.tracking")

void GameDistributionUI::describe(runtime::ClassBuilder<GameDistributionUI>& b) {
  b.field("gid", &GameDistributionUI::gid);
}

void GameDistributionUI::init() {
  _info->gid(gid);
  loadInfo(runtime::Value(_info), GameDistributionInfo::TAG);
}

}  // namespace game_engine::tracking
