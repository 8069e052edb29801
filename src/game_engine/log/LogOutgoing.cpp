/*
 * Looks up the registered logger when the click is actually logged, so a deferred click also
 * reaches a logger that was registered after the function was made.
 */
#include "game_engine/log/LogOutgoing.h"

#include "game_engine/global/Globals.h"
#include "game_engine/log/Logger.h"

namespace game_engine::log {

void LogOutgoing::logClick(const std::string& game_zone, const std::string& button_name) {
  if (auto logger = global::Globals::getLogger()) logger->log(game_zone, button_name);
}

std::function<void()> LogOutgoing::logClickLater(const std::string& game_zone, const std::string& button_name) {
  return [game_zone, button_name] { logClick(game_zone, button_name); };
}

}  // namespace game_engine::log
