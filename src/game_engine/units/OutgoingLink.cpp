/*
 * Each function hands the network call a deferred log action for a failure that shows later, and
 * logs directly when the call returns false. A result of true therefore means that the opening was
 * accepted, not that the page has appeared.
 */
#include "game_engine/units/OutgoingLink.h"

#include "game_engine/log/LogOutgoing.h"
#include "game_engine/network/Network.h"

namespace game_engine::units {

bool OutgoingLink::portal(const std::string& zone_tag, const std::string& domain_path, const std::string& log_zone,
                          const std::string& button_name) {
  if (network::Network::singleton()->outgoing(zone_tag, domain_path, log::LogOutgoing::logClickLater(log_zone, button_name)))
    return true;
  log::LogOutgoing::logClick(log_zone, button_name);
  return false;
}

bool OutgoingLink::address(const std::optional<std::string>& url, const std::string& log_zone,
                           const std::string& button_name) {
  if (network::Network::singleton()->gotoURL(url, log::LogOutgoing::logClickLater(log_zone, button_name))) return true;
  log::LogOutgoing::logClick(log_zone, button_name);
  return false;
}

}  // namespace game_engine::units
