#pragma once

#include "game_engine/info/InfoUI.h"
#include "game_engine/tracking/GameDistributionInfo.h"

namespace game_engine::tracking {

// The component that carries the game's identifier at the advert service; registers a
// GameDistributionInfo under "gd_info".
class GameDistributionUI : public info::InfoUI {
  RT_OBJECT(GameDistributionUI, info::InfoUI)

  static void describe(runtime::ClassBuilder<GameDistributionUI>& b);

  GameDistributionUI() = default;

  // Editor-set parameter.
  runtime::Value gid = runtime::Value::null();

  const GameDistributionInfoPtr& record() const { return _info; }

 protected:
  void init() override;

 private:
  GameDistributionInfoPtr _info = runtime::make<GameDistributionInfo>();
};

}  // namespace game_engine::tracking
