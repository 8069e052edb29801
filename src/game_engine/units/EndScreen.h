#pragma once

#include <vector>

#include "game_engine/units/Unit.h"

namespace game_engine::units {

// The last screen: saves a picture of itself. The picture leaves out the buttons (the portal
// logo stays) and the nodes tagged "saveI", and shows the nodes tagged "saveV".
class EndScreen : public Unit {
  RT_OBJECT(EndScreen, Unit)

  void construct() override;
  runtime::FunctionPtr getHandler(buttons::BaseButton& button) override;

  // The save action (its arguments are ignored).
  void clickSave();

  // The nodes whose visibility is flipped while the picture is taken.
  const std::vector<runtime::DisplayObjectPtr>& marked() const { return _marked; }

 protected:
  // Area of the saved picture, from the stage origin.
  double save_width = DEFAULT_SAVE_WIDTH;
  double save_height = DEFAULT_SAVE_HEIGHT;

 private:
  static inline const std::string SAVE_BUTTON_TAG = "save_button";
  static constexpr double DEFAULT_SAVE_WIDTH = 1024;
  static constexpr double DEFAULT_SAVE_HEIGHT = 768;
  static inline const std::string SAVE_VISIBLE_TAG = "saveV";
  static inline const std::string SAVE_INVISIBLE_TAG = "saveI";

  void markForPicture();
  bool hiddenInPicture(const runtime::DisplayObject& node) const;
  void flipMarked();

  std::vector<runtime::DisplayObjectPtr> _marked;
};

}  // namespace game_engine::units
