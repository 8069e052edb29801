#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/net/AnalyticsClient.h"

namespace game_engine::tracking {

// Holds the one analytics client of the run.
class GA {
 public:
  static inline const std::string NOT_INITIALISED =
      "Tracker not initialised. Please use GA.init(..) before accessing the analytics tracker.";

  GA() = delete;

  // Creates the client for the root node with the property identifier, in stand-alone mode
  // (it posts to the collector address of the settings, not through a hosting page).
  static void init(runtime::DisplayObject* root, const std::string& code, bool debug = false);
  // The client; a std::logic_error with NOT_INITIALISED before init.
  static runtime::net::AnalyticsClient& tracker();
  static bool debug();

 private:
  // The run's client and its debug mode.
  struct Tracking;
  static Tracking& tracking();
};

}  // namespace game_engine::tracking
