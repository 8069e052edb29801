#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_engine/buttons/IButtonHandler.h"
#include "game_engine/entity/ZonedEntity.h"
#include "game_engine/events/GameEvent.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "game_engine/util/CacheAsBitmap.h"
#include "runtime/geom/Rectangle.h"

namespace game_engine::body {
class ReplaceableBody;
}

namespace game_engine::units {

// A screen of the game timeline. It wires the standard buttons by instance name, raises the
// game events that ask the game entity to move, to output a picture or to hand over kept
// bodies, keeps its movie buttons disabled until the cover that brought it has gone, and gives
// smart buttons their handlers. The game entity is its display parent: answers arrive there.
class GameFrame : public entity::ZonedEntity, public buttons::IButtonHandler {
  RT_OBJECT(GameFrame, entity::ZonedEntity)

  static inline const std::string FACEBOOK_BUTTON = "facebook_button";
  static inline const std::string MORE_GAMES_BUTTON = "more_games_button";
  static inline const std::string LOGO_NAME = "logo_button";
  static inline const std::string KORVEL_LOGO_NAME = "korvel_logo_button";

  static void describe(runtime::ClassBuilder<GameFrame>& b);

  void construct() override;

  runtime::FunctionPtr getHandler(buttons::BaseButton& button) override;

  // Cover transition used when this screen is left (0 = none); editor-set.
  uint32_t transition_no = 0;

  // The placeholder bodies found at creation, in the order found.
  const std::vector<std::shared_ptr<body::ReplaceableBody>>& replaceableBodies() const { return _replaceable_bodies; }

  // ---- actions, also click handlers (their arguments are ignored) ----
  void clickBack();
  void clickCredits();
  void clickFacebook();
  void clickMoreGames();
  void clickLogo();
  void clickKorvelLogo();

 protected:
  static inline const std::string CREDITS_BUTTON = "credits_button";
  static inline const std::string BACK_BUTTON = "back_button";
  static constexpr bool DEFAULT_DISABLE_BUTTONS_BEFORE_TRANS_DONE = true;

  void setDefaults() override;
  void create() override;
  void destroy() override;

  // Dispatches a bubbling game event from this screen. Of the events that ask for a move (unit
  // done, replay, a level chosen) only the first is sent: the screen asks for one move.
  void throwEvent(const std::string& type, std::shared_ptr<events::GameEventParameter> record = nullptr);
  // A scoped listener on the game entity (the display parent).
  void listenEvent(const std::string& type, const runtime::FunctionPtr& handler);
  std::shared_ptr<events::GameEventUnitDoneParameter> buildUnitDoneEventParam(const std::string& type) const;

  // Back `steps` screens (at least one), with this screen's cover or none.
  void goBack(uint32_t steps = 1, bool with_transition = true);
  void goCredits();
  void save(const runtime::ClipPtr& clip, std::optional<runtime::Rectangle> rect = std::nullopt);
  void print(const runtime::ClipPtr& clip);
  void navigateFacebook();
  void navigateMoreGames();
  void navigateLogo();
  void navigateKorvelLogo();

  // Hooks: at creation; when the arriving cover has ended; on a game-frame error alert.
  virtual void init() {}
  virtual void transitionDone() {}
  virtual void handlerGameFrameError(const std::shared_ptr<events::GameEvent>& event) {}

  // The zone as text, for click logging.
  std::string zoneText() const;

  bool disable_buttons_before_trans_done = DEFAULT_DISABLE_BUTTONS_BEFORE_TRANS_DONE;

 private:
  void onGameFrameError(const std::shared_ptr<events::GameEvent>& event);
  void onTransition(const std::shared_ptr<events::GameEvent>& event);
  void onMemory(const std::shared_ptr<events::GameEvent>& event);
  void afterArrivingCover();
  void enableMovieButtons(bool v);
  void queryKeptBodies();
  static bool asksForAMove(const std::string& type, const events::GameEventParameter* record);

  std::unique_ptr<util::CacheAsBitmap> _cache_as_bitmap;
  std::vector<std::shared_ptr<body::ReplaceableBody>> _replaceable_bodies;
  bool _move_asked = false;
};

}  // namespace game_engine::units
