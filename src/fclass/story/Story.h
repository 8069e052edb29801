#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game_engine/units/Unit.h"
#include "runtime/display/TextField.h"
#include "runtime/events/KeyboardEvent.h"

namespace fclass::story {

// The screen on which the player names the baby, on the keyboard or with the letter tiles
// "key_a" ... "key_z" and "key_back" (a tile types as its key would). The field shows the ten
// places, lower-case letters from the left and underscores after them; the next free place is
// drawn in a colour of its own, the text itself unchanged. Backspace takes the last letter back.
// Next keeps the letters typed (none at all, too) in the registry under "baby_name" for the
// final screen.
class Story : public game_engine::units::Unit {
  RT_OBJECT(Story, game_engine::units::Unit)

  static inline const std::string BABY_NAME = "baby_name";
  static inline const std::string TEXT_FIELD = "textUsed";
  static constexpr std::size_t NAME_LENGTH = 10;
  static constexpr char PLACEHOLDER = '_';
  static constexpr uint32_t KEY_BACKSPACE = 8;
  static constexpr uint32_t FIRST_LETTER_KEY = 65;
  static constexpr uint32_t LAST_LETTER_KEY = 90;
  // The colour of the next free place: the purple of the tiles' rims, clear on the pink panel.
  static constexpr uint32_t NEXT_PLACE_COLOR = 0x6B4E9B;
  static inline const std::string KEY_TILE_PREFIX = "key_";
  static inline const std::string BACK_TILE = "key_back";

  void construct() override;
  void clickNext() override;

  // The ten places: letters first, then placeholders.
  const std::string& name() const { return _name; }
  // The letters typed, without placeholders.
  std::string typedName() const;
  // The letter a key code types, or 0 for a key that types none.
  char letterFor(uint32_t key_code) const;
  // The first free place, or none when ten letters are typed.
  std::optional<std::size_t> nextPlace() const;
  // A key press from the keyboard or from a tile.
  void pressKey(uint32_t key_code);
  // A click on a letter tile (the click event).
  void onTile(const runtime::Value& event);

 private:
  void buildKeyTable();
  void formatField();
  void showName();
  void listenToKeys();
  void onKeyDown(const std::shared_ptr<runtime::KeyboardEvent>& event);
  void takeLastLetterBack();
  void typeLetter(char letter);
  void armTiles();

  std::string _name;
  std::array<char, LAST_LETTER_KEY - FIRST_LETTER_KEY + 1> _key_table{};
  std::shared_ptr<runtime::TextField> _field;
};

}  // namespace fclass::story
