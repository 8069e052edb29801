/*
 * Sends presses on outgoing controls through the parent gate, when it is required, and on to
 * Network. Both public calls either open directly or hand the gate a closure that opens later. A
 * failed opening is logged on one of two paths: here when Network answers false, or through the
 * callback given to Network when an accepted opening fails afterwards.
 */
#include "game_engine/network/OutgoingLink.h"

#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/log/LogOutgoing.h"
#include "game_engine/network/Network.h"
#include "game_engine/network/ParentGate.h"

namespace game_engine::network {

bool OutgoingLink::portal(const std::string& zone_tag, const std::string& domain_path, const std::string& log_zone,
                          const std::string& button_name) {
  // The portal's address comes with the game information; a press before it is set (the
  // loading screen's first frames) is ignored and the game goes on.
  if (!global::Globals::getInfo()) return false;
  if (ParentGate::required()) {
    // Captured by value, because the closure runs after this call has returned and its reference
    // parameters may be gone. The false below means "not opened yet", and the later result is not
    // reported to the caller.
    ParentGate::ask([=] { openPortal(zone_tag, domain_path, log_zone, button_name); });
    return false;
  }
  return openPortal(zone_tag, domain_path, log_zone, button_name);
}

bool OutgoingLink::address(const std::optional<std::string>& url, const std::string& log_zone,
                           const std::string& button_name) {
  if (ParentGate::required()) {
    ParentGate::ask([=] { openAddress(url, log_zone, button_name); });
    return false;
  }
  return openAddress(url, log_zone, button_name);
}

bool OutgoingLink::openPortal(const std::string& zone_tag, const std::string& domain_path, const std::string& log_zone,
                              const std::string& button_name) {
  if (Network::singleton()->outgoing(zone_tag, domain_path, log::LogOutgoing::logClickLater(log_zone, button_name)))
    return true;
  // Network drops the callback whenever it answers false, so one press is not logged both here and
  // later.
  log::LogOutgoing::logClick(log_zone, button_name);
  return false;
}

bool OutgoingLink::openAddress(const std::optional<std::string>& url, const std::string& log_zone,
                               const std::string& button_name) {
  // A missing or empty address is refused by gotoURL(), so that press ends in the log.
  if (Network::singleton()->gotoURL(url, log::LogOutgoing::logClickLater(log_zone, button_name))) return true;
  log::LogOutgoing::logClick(log_zone, button_name);
  return false;
}

}  // namespace game_engine::network
