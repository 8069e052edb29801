#pragma once

#include <memory>
#include <string>

#include "game_engine/tracking/GameDistributionInfo.h"
#include "game_engine/tracking/PausedByAdverts.h"
#include "game_engine/warnings/Messenger.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/net/AdvertClient.h"

namespace game_engine::tracking {

// Sets up the web-portal advert client and answers its events: a banner pauses the game, its
// end resumes it.
class GameDistribution {
 public:
  static inline const std::string GID_UNSET = "gid is unset";
  static inline const std::string LOCAL_MESSAGE = "Game is locally running";

  // `root` (the document's root clip) is named in the tracking line; `game` (the document) is
  // paused and resumed by banners. Both held weakly.
  GameDistribution(std::weak_ptr<runtime::DisplayObject> root, std::weak_ptr<PausedByAdverts> game);

  void initialize();

  // The account at the advert service for a portal: the glimmo one, or the one of every other.
  static std::string accountFor(const std::string& portal);

  // Raises a banner start and its end as soon as the client is set up (--simulate-banner).
  static void setSimulateBanner(bool on) { simulate_banner_ = on; }

 private:
  std::weak_ptr<runtime::DisplayObject> _root;
  std::weak_ptr<PausedByAdverts> _game;
  warnings::Messenger _messenger{"GameDistribution"};
  GameDistributionInfoPtr _info;
  static inline bool simulate_banner_ = false;
};

}  // namespace game_engine::tracking
