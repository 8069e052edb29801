#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game_engine/util/BaseSingleton.h"

namespace game_engine::info {
class GameInfo;
}

namespace game_engine::network {

// Opens the game's outgoing links, and offers the small address helpers of start-up and
// tracking. One instance, reached through singleton().
class Network : public util::BaseSingleton {
  RT_OBJECT(Network, util::BaseSingleton)

  static inline const std::string ZONE_DELIM = "|";
  static inline const std::string ZONE_SUFFIX_DELIM = "_";
  static inline const std::string NO_INFO_WARNING = "Outgoing link attempted while GameInfo is not set";
  // How long an opening is watched for a browser command that fails at once (real time): the
  // click waits this long, so it stays short.
  static constexpr int OPEN_CHECK_MS = 200;

  Network() = default;
  void construct() override;

  static std::shared_ptr<Network> singleton();

  // For a web address its host (the third piece between "/"), otherwise the first piece.
  // A missing address prints an error trace and gives the empty text.
  static std::string getDomain(const std::optional<std::string>& url);
  // The last two dot-separated labels of the domain.
  static std::string getShortDomain(const std::optional<std::string>& url);
  static bool isLocalURL(const std::string& url);

  // Opens the address in a new browser window. False for a missing or empty address, and when
  // the platform refuses (an error trace is printed then).
  bool gotoURL(const std::optional<std::string>& url);
  // Opens the partner portal with the campaign tags for this zone; false without game
  // information (with a warning) or when the opening fails.
  bool outgoing(const std::string& zone, const std::string& domain_path = "");

  // The tagged portal link: portal address, domain path, then, for a game not started from a
  // local file, "?utm_campaign=<game>&utm_source=<host>&utm_medium=game_referral
  // &utm_content=<content>|<zone>" with the values percent-encoded.
  static std::string taggedLink(const info::GameInfo& info, const std::string& zone, const std::string& domain_path);
  // Percent-encoding for a query value: letters, digits and "-._~" stay, every other byte
  // becomes "%XX".
  static std::string encodeQueryValue(const std::string& text);

  // Forgets the game information taken from the registry (a new run in tests).
  void forgetInfo() { _info.reset(); }
  // A longer watch for loaded test machines, where even a failing command may start slowly.
  static void setOpenCheckMs(int ms) { open_check_ms_ = ms; }

 private:
  static void printErrorTrace(const std::string& error, const std::string& method);
  // A refused opening: the error trace of gotoURL.
  static void reportRefusal(const std::string& url, const std::string& reason);
  bool openedWithoutQuickFailure(const std::string& url, std::string& reason);

  std::shared_ptr<info::GameInfo> _info;
  static inline int open_check_ms_ = OPEN_CHECK_MS;
};

}  // namespace game_engine::network
