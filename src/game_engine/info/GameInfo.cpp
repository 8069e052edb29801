/*
 * Holds the game's settings as write-once fields, each setter checking first whether its field is
 * already filled. A rejected value leaves the field unset, so a later valid write can still
 * succeed. Bad names, portals and content kinds go to the installed callback, while a bad host
 * address or stage is dropped quietly. Accepting a portal also fills its web addresses from
 * EngineSettings, and the save name depends on the game name being set first.
 */
#include "game_engine/info/GameInfo.h"

#include "game_engine/error/ErrorParamDependency.h"
#include "game_engine/error/GameError.h"
#include "game_engine/global/EngineSettings.h"
#include "game_engine/warnings/Messenger.h"

namespace game_engine::info {

RT_REGISTER(GameInfo, "game_engine.info")

namespace {

using global::EngineSettings;
using warnings::Messenger;

bool isNonEmptyText(const runtime::Value& value) { return value.isText() && !value.toString().empty(); }

}  // namespace

// The address is read once, here, so a settings source installed later does not change it.
GameInfo::GameInfo() : _korvel_studios_url(EngineSettings::text(EngineSettings::KORVEL_STUDIOS_URL)) {}

const std::string& GameInfo::text(const std::optional<std::string>& field) {
  // The getters return references, so the empty text must outlive the call; a temporary would
  // dangle.
  static const std::string none;
  return field ? *field : none;
}

void GameInfo::reportInvalid(const std::string& parameter) const {
  // Without an installed callback the report is dropped, so the callback must be set before the
  // values it should cover.
  if (_invalid_param_func) _invalid_param_func->call({runtime::Value(parameter)});
}

void GameInfo::game_name(const runtime::Value& value) {
  if (_game_name) return;
  if (!isNonEmptyText(value)) {
    reportInvalid("game_name");
    return;
  }
  _game_name = value.toString();
  Messenger::show("Game Name:", *_game_name);
}

std::optional<std::string> GameInfo::portalWord(const std::string& portal) {
  if (portal == PORTAL_GLIMMO) return "glimmo";
  if (portal == PORTAL_PIPSEL) return "pipsel";
  if (portal == PORTAL_TOVU) return "tovu";
  return std::nullopt;
}

void GameInfo::game_portal(const runtime::Value& value) {
  if (_game_portal) return;
  // Null and other non-text values give no word and take the same path as an unknown portal.
  std::optional<std::string> word = value.isText() ? portalWord(value.toString()) : std::nullopt;
  if (!word) {
    reportInvalid("portal");
    return;
  }
  // The constant is stored but the short word is printed: PORTAL_PIPSEL stays in the field while
  // the message shows "pipsel".
  _game_portal = value.toString();
  setPortalAddresses(*_game_portal);
  Messenger::show("Portal:", *word);
}

void GameInfo::setPortalAddresses(const std::string& portal) {
  if (portal == PORTAL_GLIMMO) {
    _game_portal_url = EngineSettings::text(EngineSettings::GAME_PORTAL_GLIMMO);
    _facebook_url = EngineSettings::text(EngineSettings::FACEBOOK_URL_GLIMMO);
    _youtube_url = EngineSettings::text(EngineSettings::YOUTUBE_URL_GLIMMO);
  } else if (portal == PORTAL_PIPSEL) {
    _game_portal_url = EngineSettings::text(EngineSettings::GAME_PORTAL_PIPSEL);
    _facebook_url = EngineSettings::text(EngineSettings::FACEBOOK_URL_PIPSEL);
    _youtube_url = EngineSettings::text(EngineSettings::YOUTUBE_URL_PIPSEL);
  } else {
    // The only caller has already checked the portal with portalWord, so this branch means tovu. A
    // portal added there needs its own branch here.
    _game_portal_url = EngineSettings::text(EngineSettings::GAME_PORTAL_TOVU);
    _facebook_url = EngineSettings::text(EngineSettings::FACEBOOK_URL_TOVU);
    _youtube_url.reset();  // the tovu portal has no video channel
  }
}

void GameInfo::game_content(const runtime::Value& value) {
  if (_game_content) return;
  // Non-text input becomes empty text, which matches neither constant and is reported below.
  const std::string kind = value.isText() ? value.toString() : std::string();
  if (kind == CONTENT_SIMPLE) _game_content = GAME_CONTENT_SIMPLE;
  else if (kind == CONTENT_COBRAND) _game_content = GAME_CONTENT_COBRAND;
  else {
    reportInvalid("game_content");
    return;
  }
  Messenger::show("Game Content:", *_game_content);
}

void GameInfo::host_url(const runtime::Value& value) {
  if (_host_url || !isNonEmptyText(value)) return;
  _host_url = value.toString();
  Messenger::show("Host URL:", *_host_url);
}

void GameInfo::tracking(bool value) {
  // This tests whether a value was stored, not the value itself: after tracking(false), a later
  // tracking(true) is ignored.
  if (_tracking) return;
  _tracking = value;
  Messenger::show("Tracking enabled:", value);
}

void GameInfo::save_name(const runtime::Value& value) {
  // The game name is the fallback below, so it is required even when the caller passes a save
  // name. The error takes shared_from_this(), so the object must be owned by a shared_ptr.
  if (!_game_name) {
    error::GameError::throwError(
        *runtime::make<error::ErrorParamDependency>(shared_from_this(), "game_name", "save_name"));
    return;
  }
  if (_save_name) return;
  _save_name = isNonEmptyText(value) ? value.toString() : *_game_name;
  Messenger::show("Save Name:", *_save_name);
}

void GameInfo::stage(const runtime::Value& value) {
  // A separate flag is needed because the weak pointer can expire; testing the pointer would then
  // let a second stage in.
  if (_stage_set) return;
  auto stage = value.as<runtime::Stage>();
  if (!stage) return;
  _stage = stage;
  _stage_set = true;
}

void GameInfo::invalid_param_func(const runtime::FunctionPtr& func) {
  if (!_invalid_param_func && func) _invalid_param_func = func;
}

}  // namespace game_engine::info
