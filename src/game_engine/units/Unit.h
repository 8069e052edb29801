#pragma once

#include "game_engine/units/GameFrame.h"

namespace game_engine::body {
class Body;
}

namespace game_engine::units {

// A screen that leads on: next and replay moves, and the editor-set parameters that say where
// the next move goes.
class Unit : public GameFrame {
  RT_OBJECT(Unit, GameFrame)

  static void describe(runtime::ClassBuilder<Unit>& b);

  void construct() override;
  runtime::FunctionPtr getHandler(buttons::BaseButton& button) override;

  // Frame the next move leads to; 0 leads to the level select. Editor-set.
  uint32_t next_frame = 0;
  // The next move passes through the level select. Editor-set.
  bool through_LS = true;

  // Click handlers (their arguments are ignored); subclasses hand a body on or store data first.
  virtual void clickNext();
  virtual void clickReplay();

 protected:
  static inline const std::string NEXT_BUTTON = "next_button";
  static inline const std::string REPLAY_BUTTON = "replay_button";

  // `other_next_frame`, when not 0, replaces this unit's own next frame.
  void goNext(const std::shared_ptr<body::Body>& body = nullptr, uint32_t other_next_frame = 0);
  void goReplay(bool with_transition = true);

 private:
  void onUnitError(const std::shared_ptr<events::GameEvent>& event);
};

}  // namespace game_engine::units
