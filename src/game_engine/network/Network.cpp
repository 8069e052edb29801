/*
 * Opens web addresses through the platform's opener and builds the portal's tagged links. An
 * outgoing link runs from outgoing() through taggedLink() to gotoURL(), which learns at once
 * whether the opener accepted it. A refusal is printed and answered with false, and the caller's
 * callback is dropped unused. An accepted opening may leave its callback in _awaited, where it
 * waits until the opener reports a failure to onLateFailure() or a later accepted opening finds it
 * settled and forgets it.
 */
#include "game_engine/network/Network.h"

#include <algorithm>
#include <vector>

#include "game_engine/error/ErrorSingleton.h"
#include "game_engine/error/GameError.h"
#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/warnings/Warning.h"
#include "runtime/net/UrlOpener.h"
#include "runtime/platform/Console.h"
#include "runtime/services/Services.h"
#include "runtime/core/Player.h"

namespace game_engine::network {

RT_REGISTER(Network, "game_engine.network")

namespace {

// Keeps empty pieces, so the result always holds at least one element and callers may use front()
// and back() unchecked; an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char delimiter) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == delimiter) {
      pieces.push_back(std::move(piece));
      // A moved-from string has an unspecified content, so it is emptied before it collects the
      // next piece.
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

namespace {
struct TheNetwork {
  std::shared_ptr<Network> instance;
};
}  // namespace

// The slot is fetched from the current Player on each call instead of being a static here, so the
// instance belongs to that player.
std::shared_ptr<Network> Network::singleton() { return singletonIn(runtime::Player::current().attached<TheNetwork>().instance); }

std::string Network::getDomain(const std::optional<std::string>& url) {
  if (!url) {
    printErrorTrace("the address is missing", "getDomain");
    return "";
  }
  std::vector<std::string> pieces = split(*url, '/');
  // With a scheme the pieces are "http:", "", "host", "page", so the host sits at index 2; without
  // one, "host/page" has it in front. Fewer than three pieces after a scheme give the empty text.
  if (url->find("http") == std::string::npos) return pieces.front();
  return pieces.size() > 2 ? pieces[2] : std::string();
}

std::string Network::getShortDomain(const std::optional<std::string>& url) {
  std::vector<std::string> labels = split(getDomain(url), '.');
  // A single label, such as "localhost" or the empty text of a missing address, comes back as it
  // is; "a.b.c" gives "b.c".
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

bool Network::gotoURL(const std::optional<std::string>& url, LateFailure on_late_failure) {
  if (!url || url->empty()) return false;
  auto opener = runtime::services::Services::current().urlOpener;
  std::string reason = "no browser is available";
  if (opener) {
    // Read before open(), so that awaitLateFailure() can tell whether this opening received a
    // number of its own; an unchanged number leaves nothing to wait for.
    const uint64_t last_before = opener->lastOpening();
    runtime::Result<void> opened = opener->open(*url);
    if (opened) {
      awaitLateFailure(opener, last_before, std::move(on_late_failure));
      return true;
    }
    reason = opened.reason();
  }
  reportRefusal(*url, reason);
  return false;
}

// The click does not wait for the browser: a command that gives up after starting is heard
// later, when the frame loop polls the opener.
void Network::awaitLateFailure(const std::shared_ptr<runtime::net::UrlOpener>& opener, uint64_t last_before,
                               LateFailure on_late_failure) {
  // The handler stays with the opener and must not keep this object alive; once the network is
  // gone, a failure is still printed. The raw opener pointer serves for comparison alone and is
  // never dereferenced, while a shared one would make the opener own itself through its handler.
  std::weak_ptr<Network> self = std::static_pointer_cast<Network>(shared_from_this());
  const runtime::net::UrlOpener* heard_from = opener.get();
  opener->setLateFailureHandler([self, heard_from](uint64_t opening, const std::string& url, const std::string& why) {
    if (auto network = self.lock()) network->onLateFailure(heard_from, opening, url, why);
    else reportRefusal(url, why);
  });
  // Successful openings report nothing back, so their entries are cleared here, or the list would
  // grow with each accepted link.
  forgetSettled(opener);
  const uint64_t opening = opener->lastOpening();
  if (!on_late_failure || opening == last_before || !opener->watching(opening)) return;
  _awaited.push_back(AwaitedOpening{opener, opening, std::move(on_late_failure)});
}

void Network::onLateFailure(const runtime::net::UrlOpener* opener, uint64_t opening, const std::string& url,
                            const std::string& reason) {
  reportRefusal(url, reason);
  // Both number and opener must match, because each opener counts for itself and two of them may
  // use the same number.
  auto it = std::find_if(_awaited.begin(), _awaited.end(), [&](const AwaitedOpening& a) {
    return a.opening == opening && a.opener.lock().get() == opener;
  });
  if (it == _awaited.end()) return;
  // Moved out first, since erasing destroys the entry that holds the callback.
  LateFailure on_failure = std::move(it->on_failure);
  _awaited.erase(it);  // before the call: it may open again
  on_failure();
}

void Network::forgetSettled(const std::shared_ptr<runtime::net::UrlOpener>& current) {
  std::erase_if(_awaited, [&](const AwaitedOpening& a) {
    auto opener = a.opener.lock();
    // An opener that has died locks to null, which differs from the current one, so the test ends
    // before watching() is called on it.
    return opener != current || !opener->watching(a.opening);
  });
}

std::string Network::encodeQueryValue(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps c >> 4 within 0 to 15 for bytes from 0x80 up; a negative char would
  // index outside the hex table. Byte 0xC3 gives 12 and 3, hence "%C3".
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
  // The delimiter stays raw while a "|" inside either value becomes "%7C", so the two parts can be
  // told apart again.
  link += "&utm_content=" + encodeQueryValue(info.game_content()) + ZONE_DELIM + encodeQueryValue(zone);
  return link;
}

bool Network::outgoing(const std::string& zone, const std::string& domain_path, LateFailure on_late_failure) {
  // A null result is asked for again at the next call; once found, the information is kept.
  if (!_info) _info = global::Globals::getInfo();
  if (!_info) {
    warnings::Warning::show("Network", NO_INFO_WARNING);
    return false;
  }
  return gotoURL(taggedLink(*_info, zone, domain_path), std::move(on_late_failure));
}

}  // namespace game_engine::network
