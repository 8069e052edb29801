#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_engine/util/BaseSingleton.h"

namespace game_engine::info {
class GameInfo;
}

namespace runtime::net {
class UrlOpener;
}

namespace game_engine::network {

// Opens the game's outgoing links, and offers the small address helpers of start-up and
// tracking. One instance, reached through singleton().
class Network : public util::BaseSingleton {
  RT_OBJECT(Network, util::BaseSingleton)

  static inline const std::string ZONE_DELIM = "|";
  static inline const std::string ZONE_SUFFIX_DELIM = "_";
  static inline const std::string NO_INFO_WARNING = "Outgoing link attempted while GameInfo is not set";

  // What the caller does when an opening that was accepted fails a moment later (a browser
  // command that starts and then gives up): called once, from the frame loop.
  using LateFailure = std::function<void()>;

  Network() = default;
  void construct() override;

  static std::shared_ptr<Network> singleton();

  // For a web address its host (the third piece between "/"), otherwise the first piece.
  // A missing address prints an error trace and gives the empty text.
  static std::string getDomain(const std::optional<std::string>& url);
  // The last two dot-separated labels of the domain.
  static std::string getShortDomain(const std::optional<std::string>& url);
  static bool isLocalURL(const std::string& url);

  // Opens the address in a new browser window and answers at once, never waiting for the
  // browser. False for a missing or empty address, and when the platform refuses at once (an
  // error trace is printed then). An accepted opening that fails later prints the same trace
  // then and calls `on_late_failure`.
  bool gotoURL(const std::optional<std::string>& url, LateFailure on_late_failure = nullptr);
  // Opens the partner portal with the campaign tags for this zone; false without game
  // information (with a warning) or when the opening fails at once.
  bool outgoing(const std::string& zone, const std::string& domain_path = "", LateFailure on_late_failure = nullptr);

  // The tagged portal link: portal address, domain path, then, for a game not started from a
  // local file, "?utm_campaign=<game>&utm_source=<host>&utm_medium=game_referral
  // &utm_content=<content>|<zone>" with the values percent-encoded.
  static std::string taggedLink(const info::GameInfo& info, const std::string& zone, const std::string& domain_path);
  // Percent-encoding for a query value: letters, digits and "-._~" stay, every other byte
  // becomes "%XX".
  static std::string encodeQueryValue(const std::string& text);
  // Accepted openings whose late failure may still come and has a caller waiting for it.
  std::size_t awaitedOpenings() const { return _awaited.size(); }

 private:
  // An accepted opening of `opener`, numbered as the opener numbers them.
  struct AwaitedOpening {
    std::weak_ptr<runtime::net::UrlOpener> opener;
    uint64_t opening;
    LateFailure on_failure;
  };

  static void printErrorTrace(const std::string& error, const std::string& method);
  // A refused opening: the error trace of gotoURL.
  static void reportRefusal(const std::string& url, const std::string& reason);
  // Hears the opener's late failures; remembers the opening just accepted when its failure
  // may still come and someone waits for it.
  void awaitLateFailure(const std::shared_ptr<runtime::net::UrlOpener>& opener, uint64_t last_before,
                        LateFailure on_late_failure);
  void onLateFailure(const runtime::net::UrlOpener* opener, uint64_t opening, const std::string& url,
                     const std::string& reason);
  // Drops the openings that can no longer fail (past their window, or of another opener).
  void forgetSettled(const std::shared_ptr<runtime::net::UrlOpener>& current);

  std::shared_ptr<info::GameInfo> _info;
  std::vector<AwaitedOpening> _awaited;
};

}  // namespace game_engine::network
