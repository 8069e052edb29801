#pragma once

#include <array>
#include <memory>
#include <string>

#include "game_engine/units/Unit.h"
#include "runtime/display/TextField.h"
#include "runtime/events/KeyboardEvent.h"

namespace fclass::story {

// The screen on which the player names the baby by typing. The name shows as ten places that
// fill with lower-case letters from the left; Backspace takes the last letter back. Next keeps
// the letters typed in the registry under "baby_name" for the final screen.
class Story : public game_engine::units::Unit {
  RT_OBJECT(Story, game_engine::units::Unit)

  static inline const std::string BABY_NAME = "baby_name";
  static inline const std::string TEXT_FIELD = "textUsed";
  static constexpr std::size_t NAME_LENGTH = 10;
  static constexpr char PLACEHOLDER = '_';
  static constexpr uint32_t KEY_BACKSPACE = 8;
  static constexpr uint32_t FIRST_LETTER_KEY = 65;
  static constexpr uint32_t LAST_LETTER_KEY = 90;

  void construct() override;
  void clickNext() override;

  // The ten places: letters first, then placeholders.
  const std::string& name() const { return _name; }
  // The letters typed, without placeholders.
  std::string typedName() const;
  // The letter a key code types, or 0 for a key that types none.
  char letterFor(uint32_t key_code) const;

 private:
  void buildKeyTable();
  void formatField();
  void showName();
  void listenToKeys();
  void onKeyDown(const std::shared_ptr<runtime::KeyboardEvent>& event);
  void takeLastLetterBack();
  void typeLetter(char letter);

  std::string _name;
  std::array<char, LAST_LETTER_KEY - FIRST_LETTER_KEY + 1> _key_table{};
  std::shared_ptr<runtime::TextField> _field;
};

}  // namespace fclass::story
