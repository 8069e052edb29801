/*
 * Starts the advert client with the game's identifier and its portal's account, then turns banner
 * events into pause and resume calls on the game. initialize returns early when the game info, the
 * identifier or the advert client is absent; only the absent identifier shows a warning. Its
 * handler works on captured copies and does not use this object.
 */
#include "game_engine/tracking/GameDistribution.h"

#include "game_engine/global/EngineSettings.h"
#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/warnings/Warning.h"
#include "runtime/services/Services.h"

namespace game_engine::tracking {

using global::EngineSettings;

// The info record is looked up once, here, so it must be registered under its tag before this
// object is built.
GameDistribution::GameDistribution(std::weak_ptr<runtime::DisplayObject> root, std::weak_ptr<PausedByAdverts> game)
    : _root(std::move(root)),
      _game(std::move(game)),
      _info(global::Globals::getObject(GameDistributionInfo::TAG).as<GameDistributionInfo>()) {}

std::string GameDistribution::accountFor(const std::string& portal) {
  return EngineSettings::text(portal == info::GameInfo::PORTAL_GLIMMO ? EngineSettings::GD_ACCOUNT_ID_GLIMMO
                                                                      : EngineSettings::GD_ACCOUNT_ID_OTHER);
}

void GameDistribution::initialize() {
  auto info = global::Globals::getInfo();
  if (!info) return;
  if (!_info || _info->gid().empty()) {
    warnings::Warning::show("Game Distribution", GID_UNSET);
    return;
  }
  auto adverts = runtime::services::Services::current().adverts;
  if (!adverts) return;
  const std::string account = accountFor(info->game_portal());
  adverts->start(runtime::net::AdvertOptions{_info->gid(), account});
  // The client outlives the document only at the end of the run; the handler holds the
  // document weakly.
  auto weak_game = _game;
  // Copied so that the handler can still speak after this object is gone.
  warnings::Messenger messenger = _messenger;
  adverts->setListener([weak_game, messenger](runtime::net::AdvertEvent event) {
    auto game = weak_game.lock();
    switch (event) {
      case runtime::net::AdvertEvent::BannerStarted:
        if (game) game->gamePause();
        break;
      case runtime::net::AdvertEvent::BannerClosed:
        if (game) game->gameResume();
        break;
      case runtime::net::AdvertEvent::RunningLocally: messenger.say(LOCAL_MESSAGE); break;
      case runtime::net::AdvertEvent::ServiceNotLoaded: break;
    }
  });
  auto root = _root.lock();
  _messenger.say("Tracked : [", _info->gid(), ",", account, ",", root ? root->toString() : "null", "]");
  // Must follow setListener, since the two events are meant for the handler installed above: the
  // game pauses and resumes at once.
  if (simulate_banner_) {
    adverts->raise(runtime::net::AdvertEvent::BannerStarted);
    adverts->raise(runtime::net::AdvertEvent::BannerClosed);
  }
}

}  // namespace game_engine::tracking
