#pragma once

#include <string>

#include "game_engine/units/EndScreen.h"

namespace game_engine::units {

// An end screen configured by its editor-set parameters, for a library without code of its own:
//   home_button  ""   instance name of a button that leads back to the title (the level select
//                     in a game with levels)
//   save_width   0    width of the saved picture; 0: the stage's width
//   save_height  0    height of the saved picture; 0: the stage's height
class ConfiguredEndScreen : public EndScreen {
  RT_OBJECT(ConfiguredEndScreen, EndScreen)
  static void describe(runtime::ClassBuilder<ConfiguredEndScreen>& b);

  ConfiguredEndScreen() = default;

  std::string home_button;
  double picture_width = 0;
  double picture_height = 0;

  // Back over every screen of the path.
  void clickHome();

 protected:
  void create() override;
  void init() override;

 private:
  // More back steps than any path holds: the back move stops at the path's first screen.
  static constexpr uint32_t HOME_STEPS = 1000;
  void sizePicture();
};

}  // namespace game_engine::units
