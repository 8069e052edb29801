#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/core/Function.h"
#include "game_engine/global/Globals.h"
#include "game_engine/global/ReservedRecord.h"
#include "runtime/core/Class.h"
#include "runtime/display/Stage.h"

namespace game_engine::info {

// The game's configuration, filled once from the game information component. Every property
// can be written once: the first accepted write wins and later writes are ignored silently.
// Each accepted write prints an engine message ("Game Name: ..."). Text getters answer the
// empty text while a property is unset (so the YouTube link of a portal that has none is empty).
class GameInfo : public runtime::Object, public global::ReservedRecord {
  RT_OBJECT(GameInfo, runtime::Object)

  const std::string& reservedKey() const override { return global::Globals::GAME_INFO; }

  static inline const std::string CONTENT_SIMPLE = "CONTENT_SIMPLE";
  static inline const std::string CONTENT_COBRAND = "CONTENT_COBRAND";
  static inline const std::string PORTAL_GLIMMO = "PORTAL_GLIMMO";
  static inline const std::string PORTAL_PIPSEL = "PORTAL_PIPSEL";
  static inline const std::string PORTAL_TOVU = "PORTAL_TOVU";

  GameInfo();

  const std::string& game_name() const { return text(_game_name); }
  // An empty or missing name is reported as an invalid "game_name".
  void game_name(const runtime::Value& value);

  const std::string& game_portal() const { return text(_game_portal); }
  // One of the PORTAL_ constants; anything else is reported as an invalid "portal".
  void game_portal(const runtime::Value& value);
  const std::string& game_portal_url() const { return _game_portal_url; }
  const std::string& facebook_url() const { return _facebook_url; }
  // Empty when the portal has no YouTube link.
  const std::string& youtube_url() const { return text(_youtube_url); }
  bool has_youtube_url() const { return _youtube_url.has_value(); }

  // "simple" or "cobrand".
  const std::string& game_content() const { return text(_game_content); }
  // CONTENT_SIMPLE or CONTENT_COBRAND; anything else is reported as an invalid "game_content".
  void game_content(const runtime::Value& value);

  const std::string& korvel_studios_url() const { return _korvel_studios_url; }

  const std::string& host_url() const { return text(_host_url); }
  // An empty address is ignored.
  void host_url(const runtime::Value& value);

  bool tracking() const { return _tracking.value_or(false); }
  void tracking(bool value);

  const std::string& save_name() const { return text(_save_name); }
  // Needs game_name first (a fatal dependency error otherwise); empty or missing means the
  // game name.
  void save_name(const runtime::Value& value);

  runtime::Stage* stage() const { return _stage.lock().get(); }
  // Takes only an actual stage.
  void stage(const runtime::Value& value);

  // Reports an invalid parameter by its name; the first non-null function stays.
  void invalid_param_func(const runtime::FunctionPtr& func);

  // The words the console uses for the portals.
  static std::optional<std::string> portalWord(const std::string& portal);

 private:
  static inline const std::string GAME_CONTENT_SIMPLE = "simple";
  static inline const std::string GAME_CONTENT_COBRAND = "cobrand";

  static const std::string& text(const std::optional<std::string>& field);
  void reportInvalid(const std::string& parameter) const;
  void setPortalAddresses(const std::string& portal);

  std::optional<std::string> _game_name;
  std::optional<std::string> _game_portal;
  std::string _game_portal_url;
  std::string _facebook_url;
  std::optional<std::string> _youtube_url;
  std::optional<std::string> _game_content;
  std::string _korvel_studios_url;
  std::optional<std::string> _host_url;
  std::optional<bool> _tracking;
  std::optional<std::string> _save_name;
  std::weak_ptr<runtime::Stage> _stage;
  bool _stage_set = false;
  runtime::FunctionPtr _invalid_param_func;
};

using GameInfoPtr = std::shared_ptr<GameInfo>;

}  // namespace game_engine::info
