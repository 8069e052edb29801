#pragma once

#include <optional>
#include <string>

#include "game_engine/entity/Entity.h"

namespace game_engine::buttons {

// Turns a clip into a button: hand cursor, click callbacks that start with the click sound, an
// optional one-time mode in which the first click disables the button, and the zone of the
// screen it sits in (learned at creation, used when outgoing clicks are logged). The button
// itself is the target of every pointer event over it: its children take none.
class BaseButton : public entity::Entity {
  RT_OBJECT(BaseButton, entity::Entity)

  static inline const std::string CB_TYPE_CLICK = "CB_TYPE_CLICK";
  static inline const std::string NAME_DELIM = "_";

  void construct() override;

  // ---- handlers by instance name, for screens ----
  // Gives `func` (when not null) and the one-time flag to the direct child of `parent` named
  // exactly `name` or, with `multiple`, to every button among the children that have the
  // name part `name`. Children that are not buttons are skipped.
  static void setButtonNameClick(entity::Entity& parent, const std::string& name, const runtime::FunctionPtr& func,
                                 bool one_time = false, bool multiple = false);
  // The same for every direct child of that class.
  static void setButtonTypeClick(entity::Entity& parent, const runtime::Class& type, const runtime::FunctionPtr& func,
                                 bool one_time = false);
  // Clears the one-time flag of the buttons found; their click handlers stay.
  static void removeButtonNameClick(entity::Entity& parent, const std::string& name, bool multiple = false);
  // The name part at `part` of the event target's instance name, when the target is a clip.
  static std::optional<std::string> getNamePartFromEvent(const runtime::Event& event, int part);

  // Adds the function to the click callbacks (once), after those already there.
  void click_function(const runtime::FunctionPtr& func);
  bool one_time() const { return _one_time; }
  void one_time(bool v) { _one_time = v; }
  const std::string& click_sound() const { return _click_sound; }
  // Takes only names registered with the sound manager; otherwise warns and keeps the old one.
  void click_sound(const std::string& name);
  // The zone of the screen the button sits in (null outside any zoned entity).
  const runtime::Value& zone() const { return _zone; }
  // The zone as text (empty when there is none), for click logging.
  std::string zoneText() const { return _zone.isNullish() ? std::string() : _zone.toString(); }
  // Sets the clip's enabled flag, its pointer input and its hand cursor together.
  virtual void setEnabled(bool v);
  bool enabled() const { return runtime::Clip::enabled(); }

 protected:
  void setDefaults() override;
  void create() override;
  // Attaches what makes a click; a plain button clicks on a release over it.
  virtual void init();
  // When enabled: a one-time button disables itself first, then the click callbacks run.
  void handleClick(const runtime::Value& event);
  void playClickSound();

  // Applies `func` and `one_time` to one child when it is a button.
  static void giveClick(const runtime::DisplayObjectPtr& child, const runtime::FunctionPtr& func, bool one_time);
  // Accepts only registered effect names; warns from `sender` otherwise.
  static bool acceptSoundName(const std::string& sender, const std::string& name, const std::string& role);

  bool _one_time = false;
  runtime::Value _zone = runtime::Value::null();
  std::string _click_sound;

 private:
  void askZone();
};

using BaseButtonPtr = std::shared_ptr<BaseButton>;

}  // namespace game_engine::buttons
