#pragma once

#include <string>

namespace game_engine::log {

// Logs a click through the registered logger; does nothing where there is none (the game
// runs on the studio's own site).
class LogOutgoing {
 public:
  LogOutgoing() = delete;

  static void logClick(const std::string& game_zone, const std::string& button_name);
};

}  // namespace game_engine::log
