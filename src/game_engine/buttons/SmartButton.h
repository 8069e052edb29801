#pragma once

#include "game_engine/buttons/IButtonHandler.h"
#include "game_engine/buttons/MovieButton.h"

namespace game_engine::buttons {

// A movie button that needs no code on the screen's side: at creation it finds the game frame
// that encloses it (the nearest ancestor that hands out handlers: an IButtonHandler) and asks it
// for the handler of its class. A click runs the click sound,
// the button's own action, then the handler. Outside any game frame it is a fatal design error.
class SmartButton : public MovieButton {
  RT_OBJECT(SmartButton, MovieButton)

  void construct() override;

  const runtime::FunctionPtr& handler() const { return _handler; }
  IButtonHandler* gameFrame() const { return _game_frame; }

 protected:
  void create() override;
  // The button's own action; none here.
  virtual void clickFunction() {}

  runtime::FunctionPtr _handler;

 private:
  IButtonHandler* findGameFrame();
  void runOwnAction() { clickFunction(); }

  IButtonHandler* _game_frame = nullptr;
};

}  // namespace game_engine::buttons
