#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace game_engine::global {

// The addresses and identifiers that the engine takes from the program's settings
// (content/settings.json, each overridable with --set). A key that the installed settings do
// not give falls back to the engine's own default. Tests may put a source of their own in
// front of the program's settings.
class EngineSettings {
 public:
  // Click logging and the studio's own site.
  static inline const std::string LOGGER_SCRIPT_URL = "LOGGER_SCRIPT_URL";
  static inline const std::string OUR_DOMAIN_URL = "OUR_DOMAIN_URL";
  static inline const std::string KORVEL_STUDIOS_URL = "KORVEL_STUDIOS_URL";
  // The partner portals.
  static inline const std::string GAME_PORTAL_GLIMMO = "GAME_PORTAL_GLIMMO";
  static inline const std::string FACEBOOK_URL_GLIMMO = "FACEBOOK_URL_GLIMMO";
  static inline const std::string YOUTUBE_URL_GLIMMO = "YOUTUBE_URL_GLIMMO";
  static inline const std::string GAME_PORTAL_PIPSEL = "GAME_PORTAL_PIPSEL";
  static inline const std::string FACEBOOK_URL_PIPSEL = "FACEBOOK_URL_PIPSEL";
  static inline const std::string YOUTUBE_URL_PIPSEL = "YOUTUBE_URL_PIPSEL";
  static inline const std::string GAME_PORTAL_TOVU = "GAME_PORTAL_TOVU";
  static inline const std::string FACEBOOK_URL_TOVU = "FACEBOOK_URL_TOVU";
  // The advert service's accounts (one for the glimmo portal, one for every other) and the
  // analytics property.
  static inline const std::string GD_ACCOUNT_ID_GLIMMO = "GD_ACCOUNT_ID_GLIMMO";
  static inline const std::string GD_ACCOUNT_ID_OTHER = "GD_ACCOUNT_ID_OTHER";
  static inline const std::string GA_PROPERTY_ID = "GA_PROPERTY_ID";
  // Where analytics events are posted; empty: none are sent.
  static inline const std::string GA_COLLECTOR_URL = "GA_COLLECTOR_URL";
  // "true": every outgoing link first shows the parent gate.
  static inline const std::string PARENT_GATE = "PARENT_GATE";

  using Source = std::function<std::optional<std::string>(const std::string& key)>;

  EngineSettings() = delete;

  // The installed value of the setting, else its default (empty for an unknown key).
  static std::string text(const std::string& key);
  static const std::map<std::string, std::string>& defaults();

  // Where installed values come from; null restores the program's settings.
  static void setSource(Source source);

 private:
  static std::optional<std::string> installed(const std::string& key);
};

}  // namespace game_engine::global
