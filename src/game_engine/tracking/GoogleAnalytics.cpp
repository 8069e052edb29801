/*
 * Reports the start of the game once its info is available, and does nothing without it. The host
 * is cut down from the full host address by Network::getDomain.
 */
#include "game_engine/tracking/GoogleAnalytics.h"

#include "game_engine/global/EngineSettings.h"
#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/network/Network.h"
#include "game_engine/tracking/GA.h"
#include "game_engine/warnings/Messenger.h"

namespace game_engine::tracking {

void GoogleAnalytics::initialize(runtime::DisplayObject* root) {
  auto info = global::Globals::getInfo();
  if (!info) return;
  const std::string host = network::Network::getDomain(info->host_url());
  // Has to precede GA::tracker, which throws until a client exists.
  GA::init(root, global::EngineSettings::text(global::EngineSettings::GA_PROPERTY_ID));
  GA::tracker().trackEvent(info->game_portal_url(), info->game_name(), host);
  warnings::Messenger("GoogleAnalytics").say("Tracked : [", info->game_portal_url(), ",", info->game_name(), ",", host, "]");
}

}  // namespace game_engine::tracking
