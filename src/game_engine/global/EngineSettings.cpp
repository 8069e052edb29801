/*
 * Looks up engine settings by key in two steps: text() asks installed() first and turns to the
 * defaults table only when that gives nullopt. installed() reads either the source given to
 * setSource() or the program's settings, never both in one call.
 */
#include "game_engine/global/EngineSettings.h"

#include "runtime/content/Settings.h"
#include "runtime/core/Player.h"

namespace game_engine::global {

namespace {

struct InstalledSource {
  EngineSettings::Source source;
};
// The slot belongs to whichever player is current at the call, so fetch it anew rather than keep
// the reference.
EngineSettings::Source& sourceSlot() { return runtime::Player::current().attached<InstalledSource>().source; }

}  // namespace

const std::map<std::string, std::string>& EngineSettings::defaults() {
  static const std::map<std::string, std::string> values = {
      {LOGGER_SCRIPT_URL, "https://log.korvelstudios.com/logging/log_script.php"},
      {OUR_DOMAIN_URL, "korvelstudios.com"},
      {KORVEL_STUDIOS_URL, "https://www.korvelstudios.com"},
      {GAME_PORTAL_GLIMMO, "https://www.glimmo.com/"},
      {FACEBOOK_URL_GLIMMO, "https://www.facebook.com/glimmogames"},
      {YOUTUBE_URL_GLIMMO, "https://www.youtube.com/user/glimmogames"},
      {GAME_PORTAL_PIPSEL, "https://www.pipsel.com/"},
      {FACEBOOK_URL_PIPSEL, "https://www.facebook.com/pipselgames"},
      {YOUTUBE_URL_PIPSEL, "https://www.youtube.com/watch?v=pQ4rZt8LmXc"},
      {GAME_PORTAL_TOVU, "https://www.tovu.com"},
      {FACEBOOK_URL_TOVU, "https://www.facebook.com/tovugames"},
      {GD_ACCOUNT_ID_GLIMMO, "6A1F3C92-4B7E-4D05-9E28-B3C4D5E6F701-g1"},
      {GD_ACCOUNT_ID_OTHER, "0D9E8F7A-1B2C-4E3D-8F4A-5B6C7D8E9F02-o1"},
      {GA_PROPERTY_ID, "UA-4817263-05"},
      {GA_COLLECTOR_URL, ""},
      {PARENT_GATE, "false"},
  };
  return values;
}

std::string EngineSettings::text(const std::string& key) {
  // An installed empty text still counts as a value and hides the default.
  if (auto value = installed(key)) return *value;
  auto it = defaults().find(key);
  return it == defaults().end() ? std::string() : it->second;
}

void EngineSettings::setSource(Source source) { sourceSlot() = std::move(source); }

std::optional<std::string> EngineSettings::installed(const std::string& key) {
  // A source that answers nullopt for a key leads straight to the default, even if the program's
  // settings hold that key.
  if (sourceSlot()) return sourceSlot()(key);
  const runtime::Settings& settings = runtime::Settings::current();
  if (!settings.has(key)) return std::nullopt;
  return settings.getString(key);
}

}  // namespace game_engine::global
