/*
 * Keeps one shared client behind static calls: init builds it from the current services and
 * settings, and tracker hands it out.
 */
#include "game_engine/tracking/GA.h"

#include "game_engine/global/EngineSettings.h"
#include "runtime/services/Services.h"

namespace game_engine::tracking {

void GA::init(runtime::DisplayObject* root, const std::string& code, bool debug) {
  // A repeated init replaces the client, so references obtained earlier from tracker must not be
  // kept across it or reset.
  tracker_ = std::make_shared<runtime::net::AnalyticsClient>(
      runtime::services::Services::current().http, global::EngineSettings::text(global::EngineSettings::GA_COLLECTOR_URL));
  tracker_->setPropertyId(code);
  debug_ = debug;
}

runtime::net::AnalyticsClient& GA::tracker() {
  if (!tracker_) throw std::logic_error(NOT_INITIALISED);
  return *tracker_;
}

void GA::reset() {
  tracker_.reset();
  debug_ = false;
}

}  // namespace game_engine::tracking
