#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_engine/entity/ZonedEntity.h"

namespace runtime {
class MouseEvent;
}

namespace game_engine::progress_bar {
class LoadingBar;
}

namespace game_engine::preloader {

// Holds the document on its first frame while the game's file arrives: fills the loading bar
// no faster than the file loads and no faster than `delay` seconds, makes the portal's link
// buttons on it clickable (logging the clicks whose links fail to open), and, once the player
// clicks the play button, moves the document on to the game.
class Preloader : public entity::ZonedEntity {
  RT_OBJECT(Preloader, entity::ZonedEntity)

  static void describe(runtime::ClassBuilder<Preloader>& b);

  Preloader() = default;
  void construct() override;

  // Minimum loading time in seconds; editor-set.
  double delay = 0;

  bool isLoadingDone() const { return loading_done; }
  const std::shared_ptr<progress_bar::LoadingBar>& loadingBar() const { return loading_bar; }

 protected:
  static inline const std::string DEFAULT_CLICK_ZONE_SUFFIX = "acc";
  static inline const std::string DEFAULT_PLAY_BUTTON_TAG = "play";
  static inline const std::string DEFAULT_GAME_ZONE = "preloader";
  static constexpr bool DEFAULT_CLICK_ZONE_ACTIVATED = true;
  // The name logged for clicks that do not come from a named node.
  static inline const std::string CLICK_ZONE_NAME = "click_zone";

  void setDefaults() override;
  void initChildren() override;
  void create() override;
  void destroy() override;

  // Hooks: at creation; once, when the bar is full.
  virtual void init() {}
  virtual void loadingDone() {}
  // Moves the document on to its next frame, where the game lives.
  virtual void playGame();
  void assignClickOutgoing(const runtime::ClipPtr& clip);
  // Opens the portal link for a click on a text suffix, a display node or a pointer event, and
  // logs the click when the link cannot be opened.
  void handleClick(const runtime::Value& target);
  void handlePlay(const runtime::Value& event);
  void addNameSuffix(const std::string& name, const std::string& suffix);

  std::optional<std::vector<std::string>> button_list;
  std::string play_button_tag = DEFAULT_PLAY_BUTTON_TAG;
  std::shared_ptr<progress_bar::LoadingBar> loading_bar;
  // Where the link buttons and the play button are looked for; null = this preloader.
  std::shared_ptr<runtime::DisplayContainer> button_container;
  std::shared_ptr<runtime::DisplayContainer> play_button_container;
  std::string click_zone_suffix = DEFAULT_CLICK_ZONE_SUFFIX;
  bool click_zone_activated = DEFAULT_CLICK_ZONE_ACTIVATED;
  bool loading_done = false;

 private:
  static inline const std::string TITLE_TAG = "title";

  runtime::ClipPtr findTitle() const;
  void onLoadingTick();
  // What the bar is given of the loaded bytes: never its last step before the last byte.
  double loadedFraction(uint64_t loaded, uint64_t total) const;
  void onButtonsTick();
  void onTitleTick();
  void onPress(const std::shared_ptr<runtime::MouseEvent>& event);
  void onLinkClick(const runtime::Value& event);
  bool hitsTitle(double stage_x, double stage_y) const;
  std::string suffixFor(const runtime::DisplayObject& node) const;

  std::map<std::string, std::string> _name_suffixes;
  runtime::ClipPtr _title_zone;
  bool _on_title = false;

  // Bindings made once: the buttons tick attaches them again on every tick.
  runtime::FunctionPtr loading_tick_;
  runtime::FunctionPtr buttons_tick_;
  runtime::FunctionPtr link_click_;
  runtime::FunctionPtr play_click_;
};

}  // namespace game_engine::preloader
