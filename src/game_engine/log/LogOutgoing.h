#pragma once

#include <functional>
#include <string>

namespace game_engine::log {

// Logs a click through the registered logger; does nothing where there is none (the game
// runs on the studio's own site).
class LogOutgoing {
 public:
  LogOutgoing() = delete;

  static void logClick(const std::string& game_zone, const std::string& button_name);
  // The same logging, kept for later: what a click hands to Network, so that an opening that
  // fails after it was accepted is logged with the zone and button of its click.
  static std::function<void()> logClickLater(const std::string& game_zone, const std::string& button_name);
};

}  // namespace game_engine::log
