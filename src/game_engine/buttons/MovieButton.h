#pragma once

#include "game_engine/buttons/BaseButton.h"
#include "game_engine/buttons/MovieButtonStates.h"

namespace game_engine::buttons {

// A button with the look of a three-frame clip (normal, hover, pressed), hover callbacks with
// a hover sound, and the press-and-release rule of `MovieButtonStates` for what counts as a
// click. A disabled movie button shows frame 1 and ignores the pointer.
class MovieButton : public BaseButton {
  RT_OBJECT(MovieButton, BaseButton)

  static inline const std::string CB_TYPE_ROLL_OVER = "CB_TYPE_ROLL_OVER";
  static inline const std::string CB_TYPE_ROLL_OUT = "CB_TYPE_ROLL_OUT";

  void construct() override;

  // Called with the pointer event on every accepted roll-over / roll-out.
  runtime::FunctionPtr roll_over_function;
  runtime::FunctionPtr roll_out_function;
  void removeRollOverFunction() { roll_over_function = nullptr; }
  void removeRollOutFunction() { roll_out_function = nullptr; }

  bool set_hover() const { return states_.setHover(); }
  void set_hover(bool v) { states_.setSetHover(v); }
  const std::string& hover_sound() const { return _hover_sound; }
  void hover_sound(const std::string& name);
  void setEnabled(bool v) override;

  // The pointer is over the button, as far as the button knows.
  bool inside() const { return states_.inside(); }
  uint32_t rollOutCounter() const { return states_.rollOutCounter(); }

 protected:
  static constexpr int NORMAL_FRAME = MovieButtonStates::NORMAL_FRAME;
  static constexpr int ROLL_FRAME = MovieButtonStates::ROLL_FRAME;
  static constexpr int CLICK_FRAME = MovieButtonStates::CLICK_FRAME;

  void setDefaults() override;
  void init() override;
  // Shows the hover state when the pointer is over the button's painted shape.
  void testInside();
  void handleRollOver(const runtime::Value& event);
  void handleRollOut(const runtime::Value& event);
  void handleMouseDown(const runtime::Value& event);
  void handleMouseUp(const runtime::Value& event);
  // Plays the hover sound on a roll-over and stops it on a roll-out.
  void handleHoverSound(const runtime::Value& event);

  std::string _hover_sound;

 private:
  void handlePointer(const runtime::Value& event);
  runtime::Point localPosition(const runtime::Value& event) const;

  MovieButtonStates states_;
};

using MovieButtonPtr = std::shared_ptr<MovieButton>;

}  // namespace game_engine::buttons
