/*
 * Turns the plain words and flags set on a component into a GameInfo and hands it on under
 * GAME_INFO. Words are first mapped to GameInfo's constants, with null for an unknown one, and
 * GameInfo's own checks then send the parameter name back to this object as an error.
 */
#include "game_engine/info/GameInfoUI.h"

#include "game_engine/error/ErrorInvalidComponentParameter.h"
#include "game_engine/error/GameError.h"
#include "game_engine/global/Globals.h"
#include "runtime/host/LoaderInfo.h"

namespace game_engine::info {

RT_REGISTER(GameInfoUI, "game_engine.info")

void GameInfoUI::describe(runtime::ClassBuilder<GameInfoUI>& b) {
  // Three of these names, game_name, game_content and portal, also appear in GameInfo's
  // invalid-parameter reports, so keep the two in step.
  b.field("game_name", &GameInfoUI::game_name)
      .field("game_content", &GameInfoUI::game_content)
      .field("portal", &GameInfoUI::portal)
      .field("tracking", &GameInfoUI::tracking)
      .field("save_name", &GameInfoUI::save_name);
}

runtime::Value GameInfoUI::contentConstant(const std::string& word) {
  // Matching is exact: "simple" gives CONTENT_SIMPLE, but "Simple" gives null, which GameInfo
  // reports as an invalid game_content.
  if (word == "simple") return GameInfo::CONTENT_SIMPLE;
  if (word == "cobrand") return GameInfo::CONTENT_COBRAND;
  return runtime::Value::null();
}

runtime::Value GameInfoUI::portalConstant(const std::string& word) {
  if (word == "glimmo") return GameInfo::PORTAL_GLIMMO;
  if (word == "pipsel") return GameInfo::PORTAL_PIPSEL;
  if (word == "tovu") return GameInfo::PORTAL_TOVU;
  return runtime::Value::null();
}

void GameInfoUI::reportInvalidParameter(const std::string& parameter) {
  error::GameError::throwError(*runtime::make<error::ErrorInvalidComponentParameter>(shared_from_this(), parameter));
}

void GameInfoUI::init() {
  // The callback goes in first so that the setters below can report bad values.
  _info->invalid_param_func(runtime::fn(this, &GameInfoUI::reportInvalidParameter));
  _info->stage(stage() ? runtime::Value(stage()->self<runtime::Stage>()) : runtime::Value::null());
  _info->host_url(runtime::LoaderInfo::url());
  _info->game_name(game_name);
  _info->game_content(contentConstant(game_content));
  _info->game_portal(portalConstant(portal));
  _info->tracking(tracking);
  // This must follow game_name, which GameInfo requires and uses when the save name is empty.
  _info->save_name(save_name);
  loadInfo(runtime::Value(_info), global::Globals::GAME_INFO);
}

}  // namespace game_engine::info
