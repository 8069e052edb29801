#pragma once

#include <string>
#include <vector>

#include "game_engine/units/EndScreen.h"

namespace fclass::finalEndSinck {

// The game's last screen: the dressed character with the baby's name, a save of its own and a
// button that leads back four steps.
//
// A save flashes the screen and shows a saved mark for a moment afterwards ("save_feedback"),
// never in the picture.
//
// One click on "save_button" gives the player one picture: this screen's own, under the game
// name, with the name, the character, the portal logo and the "saveI" panel in it. The engine's
// save, which the end screen gives the same button, is taken off it again here.
class MyEndScreen : public game_engine::units::EndScreen {
  RT_OBJECT(MyEndScreen, game_engine::units::EndScreen)

  static inline const std::string TEXT_FIELD = "textUsed";
  static inline const std::string BACK_TO_UNIT_BUTTON = "gobacktounit";
  static inline const std::string SAVE_BUTTON = "save_button";
  // Flashes and shows the saved mark after a save.
  static inline const std::string SAVE_FEEDBACK = "save_feedback";
  static constexpr uint32_t BACK_STEPS = 4;
  static constexpr double SAVE_WIDTH = 1024;
  static constexpr double SAVE_HEIGHT = 768;

  // The direct children hidden while this screen's picture is taken, for every screen layout
  // this class serves; names a screen does not have are skipped.
  static const std::vector<std::string>& customEndscreenNames();

  void construct() override;
  runtime::FunctionPtr getHandler(game_engine::buttons::BaseButton& button) override;

  // Click handlers (their arguments are ignored).
  void movetoTTS();
  void clickSave();

  // Shows or hides every listed child the screen has.
  void setVisibleCustomEndscreen(bool visible);

 private:
  void showBabyName();
  void takeEngineSaveOffTheSaveButton();
};

}  // namespace fclass::finalEndSinck
