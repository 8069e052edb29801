/*
 * Keeps the analytics client and its debug flag in a record attached to the current player, so
 * both are shared by the callers under that player. init fills the record; until then tracker
 * throws and debug is false.
 */
#include "game_engine/tracking/GA.h"

#include "game_engine/global/EngineSettings.h"
#include "runtime/services/Services.h"
#include "runtime/core/Player.h"

namespace game_engine::tracking {

struct GA::Tracking {
  std::shared_ptr<runtime::net::AnalyticsClient> tracker;
  bool debug = false;
};

GA::Tracking& GA::tracking() { return runtime::Player::current().attached<Tracking>(); }

void GA::init(runtime::DisplayObject* root, const std::string& code, bool debug) {
  Tracking& t = tracking();
  // A repeated init replaces the client, so do not keep a reference from tracker across it.
  t.tracker = std::make_shared<runtime::net::AnalyticsClient>(
      runtime::services::Services::current().http, global::EngineSettings::text(global::EngineSettings::GA_COLLECTOR_URL));
  t.tracker->setPropertyId(code);
  t.debug = debug;
}

runtime::net::AnalyticsClient& GA::tracker() {
  Tracking& t = tracking();
  if (!t.tracker) throw std::logic_error(NOT_INITIALISED);
  return *t.tracker;
}

bool GA::debug() { return tracking().debug; }

}  // namespace game_engine::tracking
