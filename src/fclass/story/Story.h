#pragma once

#include <array>
#include <memory>
#include <string>

#include "game_engine/units/Unit.h"
#include "runtime/display/TextField.h"
#include "runtime/events/KeyboardEvent.h"

namespace fclass::story {

// The screen on which the player names the baby, on the keyboard or with the letter tiles
// "key_a" ... "key_z" and "key_back" (a tile types as its key would). The name shows as ten
// places that fill with lower-case letters from the left, the next free place as a caret;
// Backspace takes the last letter back. Next keeps the letters typed in the registry under
// "baby_name" for the final screen; it waits, dimmed, until the name has a letter, so the end
// screen and its picture never show an empty banner.
class Story : public game_engine::units::Unit {
  RT_OBJECT(Story, game_engine::units::Unit)

  static inline const std::string BABY_NAME = "baby_name";
  static inline const std::string TEXT_FIELD = "textUsed";
  static constexpr std::size_t NAME_LENGTH = 10;
  static constexpr char PLACEHOLDER = '_';
  static constexpr uint32_t KEY_BACKSPACE = 8;
  static constexpr uint32_t FIRST_LETTER_KEY = 65;
  static constexpr uint32_t LAST_LETTER_KEY = 90;
  static constexpr char CARET = '|';
  static inline const std::string KEY_TILE_PREFIX = "key_";
  static inline const std::string BACK_TILE = "key_back";
  static constexpr double WAITING_NEXT_ALPHA = 0.45;

  void construct() override;
  void clickNext() override;

  // The ten places: letters first, then placeholders.
  const std::string& name() const { return _name; }
  // The letters typed, without placeholders.
  std::string typedName() const;
  // The letter a key code types, or 0 for a key that types none.
  char letterFor(uint32_t key_code) const;
  // What the field shows: the ten places with the caret on the first free one.
  std::string shownText() const;
  // A key press from the keyboard or from a tile.
  void pressKey(uint32_t key_code);
  // A click on a letter tile (the click event).
  void onTile(const runtime::Value& event);

 protected:
  void transitionDone() override;

 private:
  void buildKeyTable();
  void formatField();
  void showName();
  void listenToKeys();
  void onKeyDown(const std::shared_ptr<runtime::KeyboardEvent>& event);
  void takeLastLetterBack();
  void typeLetter(char letter);
  void armTiles();
  // Next answers only once a letter is typed, and never again once pressed.
  void showNextState();

  std::string _name;
  std::array<char, LAST_LETTER_KEY - FIRST_LETTER_KEY + 1> _key_table{};
  std::shared_ptr<runtime::TextField> _field;
  bool _cover_gone = false;
  bool _leaving = false;
};

}  // namespace fclass::story
