#pragma once

#include "runtime/display/DisplayObject.h"

namespace game_engine::tracking {

// Sends the start-up analytics event: category the partner portal's address, action the game
// name, label the host.
class GoogleAnalytics {
 public:
  GoogleAnalytics() = delete;

  static void initialize(runtime::DisplayObject* root);
};

}  // namespace game_engine::tracking
