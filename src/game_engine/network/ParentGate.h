#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game_engine/entity/Entity.h"
#include "runtime/events/KeyboardEvent.h"

namespace game_engine::network {

// The gate in front of every outgoing link while the setting "PARENT_GATE" is on: a
// multiplication written in words ("seven times eight"), which a child of six to eight can
// neither read off as numbers nor work out, answered in two digits on the number tiles
// "num_0" ... "num_9" (or the keyboard's digits). A parent passes in seconds; a child tapping at
// random once in a hundred tries. The right answer opens the link; a wrong one asks a new
// question; "gate_close" or Escape closes the gate, and a closed gate opens nothing.
//
// The gate is the library symbol bound to this class: the card, the fields "question" and
// "answer", the tiles and the close button. It stands in front of everything on the stage.
class ParentGate : public entity::Entity {
  RT_OBJECT(ParentGate, entity::Entity)

  static inline const std::string QUESTION = "question";
  static inline const std::string ANSWER = "answer";
  static inline const std::string DIGIT_TILE_PREFIX = "num_";
  static inline const std::string CLOSE_BUTTON = "gate_close";
  static constexpr std::size_t ANSWER_DIGITS = 2;
  static constexpr uint32_t KEY_ESCAPE = 27;

  // Whether links must pass the gate (the setting; off when it is not given).
  static bool required();
  // Shows a gate; `open` runs once the gate is passed, never otherwise. A gate already shown
  // is closed first.
  static void ask(std::function<void()> open);
  // The gate on the stage now, or null.
  static std::shared_ptr<ParentGate> shown();

  void construct() override;

  int firstNumber() const { return _first; }
  int secondNumber() const { return _second; }
  // The question as shown: both numbers in words.
  std::string question() const;
  const std::string& typed() const { return _typed; }
  void pressDigit(int digit);
  void close();

  // Handlers (public because they are bound as listeners).
  void onTileReleased(const runtime::Value& event);
  void onKeyDown(const std::shared_ptr<runtime::KeyboardEvent>& event);

 private:
  bool isComplete() const;
  void drawQuestion();
  void showQuestion();
  void askAgain();
  void showTyped();
  void armTiles();
  void listenToKeys();
  void pass();

  std::function<void()> _open;
  int _first = 0;
  int _second = 0;
  std::string _typed;
};

}  // namespace game_engine::network
