#pragma once

#include <string>

#include "game_engine/info/GameInfo.h"
#include "game_engine/info/InfoUI.h"

namespace game_engine::info {

// The component that carries the game's configuration; at creation it validates its
// parameters into a GameInfo (an invalid name, portal or content kind is fatal) and registers
// it under GAME_INFO. A valid configuration prints "Host URL:", "Game Name:", "Game Content:",
// "Portal:", "Tracking enabled:" and "Save Name:", in that order.
class GameInfoUI : public InfoUI {
  RT_OBJECT(GameInfoUI, InfoUI)

  static void describe(runtime::ClassBuilder<GameInfoUI>& b);

  GameInfoUI() = default;

  // Editor-set parameters.
  std::string game_name;
  std::string game_content = "simple";
  std::string portal = "glimmo";
  bool tracking = false;
  runtime::Value save_name = runtime::Value::null();

  const GameInfoPtr& record() const { return _info; }

  // The component's words for the content kinds and portals, as GameInfo constants; null for
  // any other word.
  static runtime::Value contentConstant(const std::string& word);
  static runtime::Value portalConstant(const std::string& word);

 protected:
  void init() override;

 private:
  void reportInvalidParameter(const std::string& parameter);

  GameInfoPtr _info = runtime::make<GameInfo>();
};

}  // namespace game_engine::info
