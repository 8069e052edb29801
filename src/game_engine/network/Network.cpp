#include "game_engine/network/Network.h"

#include <chrono>
#include <thread>
#include <vector>

#include "game_engine/error/ErrorSingleton.h"
#include "game_engine/error/GameError.h"
#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/warnings/Warning.h"
#include "runtime/net/UrlLogOpener.h"
#include "runtime/platform/Console.h"
#include "runtime/services/Services.h"

namespace game_engine::network {

RT_REGISTER(Network, "game_engine.network")

namespace {

std::vector<std::string> split(const std::string& text, char delimiter) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == delimiter) {
      pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece.push_back(c);
    }
  }
  pieces.push_back(std::move(piece));
  return pieces;
}

}  // namespace

void Network::construct() {
  util::BaseSingleton::construct();
  if (isLocked()) error::GameError::throwError(*runtime::make<error::ErrorSingleton>(shared_from_this()));
}

std::shared_ptr<Network> Network::singleton() {
  static std::shared_ptr<Network> instance;
  return singletonIn(instance);
}

std::string Network::getDomain(const std::optional<std::string>& url) {
  if (!url) {
    printErrorTrace("the address is missing", "getDomain");
    return "";
  }
  std::vector<std::string> pieces = split(*url, '/');
  if (url->find("http") == std::string::npos) return pieces.front();
  return pieces.size() > 2 ? pieces[2] : std::string();
}

std::string Network::getShortDomain(const std::optional<std::string>& url) {
  std::vector<std::string> labels = split(getDomain(url), '.');
  if (labels.size() < 2) return labels.front();
  return labels[labels.size() - 2] + "." + labels.back();
}

bool Network::isLocalURL(const std::string& url) { return url.find("file:///") != std::string::npos; }

void Network::printErrorTrace(const std::string& error, const std::string& method) {
  runtime::Console::print("Error: " + error);
  runtime::Console::print("\tat " + classInfo().qualifiedName() + "/" + method + "()");
}

void Network::reportRefusal(const std::string& url, const std::string& reason) {
  printErrorTrace("the address " + url + " could not be opened: " + reason, "gotoURL");
}

bool Network::gotoURL(const std::optional<std::string>& url) {
  if (!url || url->empty()) return false;
  std::string reason;
  if (openedWithoutQuickFailure(*url, reason)) return true;
  reportRefusal(*url, reason);
  return false;
}

// A browser command that gives up at once counts as a refusal, so the opening is watched for
// a moment. The headless opener decides at once and is not watched.
bool Network::openedWithoutQuickFailure(const std::string& url, std::string& reason) {
  auto opener = runtime::services::Services::current().urlOpener;
  if (!opener) {
    reason = "no browser is available";
    return false;
  }
  if (!opener->open(url, reason)) return false;
  if (dynamic_cast<runtime::net::UrlLogOpener*>(opener.get())) return true;

  bool failed = false;
  opener->setLateFailureHandler([&](const std::string& failed_url, const std::string& why) {
    if (failed_url == url && !failed) {
      failed = true;
      reason = why;
    } else {
      reportRefusal(failed_url, why);
    }
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(open_check_ms_);
  while (!failed && std::chrono::steady_clock::now() < until) {
    opener->poll();
    if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Later failures (a browser that gives up after a while) can no longer change the answer.
  opener->setLateFailureHandler(&Network::reportRefusal);
  return !failed;
}

std::string Network::encodeQueryValue(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~';
    if (keep) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string Network::taggedLink(const info::GameInfo& info, const std::string& zone, const std::string& domain_path) {
  std::string link = info.game_portal_url() + domain_path;
  if (isLocalURL(info.host_url())) return link;
  link += "?utm_campaign=" + encodeQueryValue(info.game_name());
  link += "&utm_source=" + encodeQueryValue(getDomain(info.host_url()));
  link += "&utm_medium=game_referral";
  link += "&utm_content=" + encodeQueryValue(info.game_content()) + ZONE_DELIM + encodeQueryValue(zone);
  return link;
}

bool Network::outgoing(const std::string& zone, const std::string& domain_path) {
  if (!_info) _info = global::Globals::getInfo();
  if (!_info) {
    warnings::Warning::show("Network", NO_INFO_WARNING);
    return false;
  }
  return gotoURL(taggedLink(*_info, zone, domain_path));
}

}  // namespace game_engine::network
