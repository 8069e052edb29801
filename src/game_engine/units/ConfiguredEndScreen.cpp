#include "game_engine/units/ConfiguredEndScreen.h"

#include "game_engine/buttons/BaseButton.h"
#include "runtime/display/Stage.h"

namespace game_engine::units {

RT_REGISTER(ConfiguredEndScreen, "game_engine.units")

void ConfiguredEndScreen::describe(runtime::ClassBuilder<ConfiguredEndScreen>& b) {
  b.field("home_button", &ConfiguredEndScreen::home_button)
      .field("save_width", &ConfiguredEndScreen::picture_width)
      .field("save_height", &ConfiguredEndScreen::picture_height);
}

void ConfiguredEndScreen::create() {
  sizePicture();
  EndScreen::create();
}

void ConfiguredEndScreen::sizePicture() {
  const runtime::Stage* on = stage();
  save_width = picture_width > 0 ? picture_width : on ? on->stageWidth() : save_width;
  save_height = picture_height > 0 ? picture_height : on ? on->stageHeight() : save_height;
}

void ConfiguredEndScreen::init() {
  EndScreen::init();
  // Not one-time, as the game's own home button: a second press is stopped by the screen, which
  // asks for one move only.
  if (!home_button.empty()) buttons::BaseButton::setButtonNameClick(*this, home_button, runtime::fn(this, &ConfiguredEndScreen::clickHome));
}

void ConfiguredEndScreen::clickHome() { goBack(HOME_STEPS, true); }

}  // namespace game_engine::units
