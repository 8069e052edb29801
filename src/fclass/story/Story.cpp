/*
 * Keeps the name as a fixed row of ten places in which letters replace underscores from the left,
 * and redraws the field after each change. Physical keys and letter tiles both end in pressKey,
 * which works on key codes, so a tile click follows the same path as a key press. The string _name
 * holds the state; the text field is only a view of it and may be absent. The key table and _name
 * are filled before input is connected.
 */
#include "fclass/story/Story.h"

#include "game_engine/buttons/BaseButton.h"
#include "game_engine/global/Globals.h"
#include "game_engine/warnings/ErrorHandler.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/PlayerWork.h"

namespace fclass::story {

RT_REGISTER(Story, "fclass.story")

namespace {

constexpr const char* LETTERS = "abcdefghijklmnopqrstuvwxyz";
const std::string FIELD_FONT = "VAG Rounded";
constexpr double FIELD_SIZE = 45;
constexpr uint32_t FIELD_COLOR = 0xFFFFFF;
constexpr double FIELD_LETTER_SPACING = 10;

}  // namespace

void Story::construct() {
  Unit::construct();
  game_zone = "story";
  _field = game_engine::warnings::ErrorHandler::getChildByName<runtime::TextField>(*this, TEXT_FIELD);
  formatField();
  buildKeyTable();
  // The length stays at ten from here on: edits overwrite a place and never insert or erase, so
  // the letters remain contiguous from the left.
  _name.assign(NAME_LENGTH, PLACEHOLDER);
  showName();
  listenToKeys();
  armTiles();
}

void Story::armTiles() {
  using game_engine::buttons::BaseButton;
  for (const char* letter = LETTERS; *letter; ++letter)
    BaseButton::setButtonNameClick(*this, KEY_TILE_PREFIX + *letter, runtime::fn(this, &Story::onTile));
  BaseButton::setButtonNameClick(*this, BACK_TILE, runtime::fn(this, &Story::onTile));
}

void Story::onTile(const runtime::Value& event) {
  auto e = event.as<runtime::Event>();
  if (!e) return;
  auto* tile = dynamic_cast<runtime::DisplayObject*>(e->currentTarget() ? e->currentTarget() : e->target());
  if (!tile) return;
  if (tile->name() == BACK_TILE) return pressKey(KEY_BACKSPACE);
  const std::string& name = tile->name();
  // Exactly one character may follow the prefix, since only the last one is read below.
  if (name.size() != KEY_TILE_PREFIX.size() + 1 || name.rfind(KEY_TILE_PREFIX, 0) != 0) return;
  char letter = name.back();
  if (letter < 'a' || letter > 'z') return;
  // Goes through the key code instead of typing directly: "key_c" gives 65 + 2 = 67, which
  // letterFor turns back into 'c'.
  pressKey(FIRST_LETTER_KEY + static_cast<uint32_t>(letter - 'a'));
}

void Story::listenToKeys() {
  // The whole stage, so that typing needs no click on the field first; the listener is
  // dropped when the screen leaves the stage.
  if (auto* s = stage()) {
    listenWhileVisible(s, runtime::KeyboardEvent::KEY_DOWN, runtime::fn(this, &Story::onKeyDown));
    return;
  }
  // Built before its parent reached the stage: listen from the moment it gets there.
  listenOnceWhileVisible(this, runtime::Event::ADDED_TO_STAGE, runtime::fn([this](const runtime::Value&) {
    if (auto* s = stage()) listenWhileVisible(s, runtime::KeyboardEvent::KEY_DOWN, runtime::fn(this, &Story::onKeyDown));
  }));
}

void Story::formatField() {
  if (!_field) return;
  runtime::TextFormat format = _field->defaultTextFormat();
  format.font = FIELD_FONT;
  format.size = FIELD_SIZE;
  format.color = FIELD_COLOR;
  format.bold = true;
  format.letterSpacing = FIELD_LETTER_SPACING;
  _field->setDefaultTextFormat(format);
  _field->setMaxChars(static_cast<int>(NAME_LENGTH));
}

void Story::buildKeyTable() {
  for (std::size_t i = 0; i < _key_table.size(); ++i) _key_table[i] = LETTERS[i];
}

char Story::letterFor(uint32_t key_code) const {
  // The range check also guards the array index: 65 reads entry 0 and 90 reads entry 25. The 0
  // returned otherwise makes pressKey ignore the key.
  if (key_code < FIRST_LETTER_KEY || key_code > LAST_LETTER_KEY) return 0;
  return _key_table[key_code - FIRST_LETTER_KEY];
}

std::optional<std::size_t> Story::nextPlace() const {
  std::size_t free = _name.find(PLACEHOLDER);
  if (free == std::string::npos) return std::nullopt;
  return free;
}

void Story::showName() {
  if (!_field) return;
  // The end of the mark is exclusive: with "ann_______" it runs from 3 to 4. A full name has no
  // free place, so the mark is removed.
  _field->setText(_name);
  // The mark is drawn over the place, never written into the text.
  if (auto place = nextPlace()) _field->setMark(runtime::TextMark{*place, *place + 1, NEXT_PLACE_COLOR});
  else _field->setMark(std::nullopt);
}

void Story::onKeyDown(const std::shared_ptr<runtime::KeyboardEvent>& event) {
  if (event) pressKey(event->keyCode);
}

void Story::pressKey(uint32_t key_code) {
  if (key_code == KEY_BACKSPACE) {
    takeLastLetterBack();
    return;
  }
  // Lower case whatever Shift or Caps Lock say: the table only holds lower-case letters.
  if (char letter = letterFor(key_code)) typeLetter(letter);
}

void Story::takeLastLetterBack() {
  std::size_t last = _name.find_last_not_of(PLACEHOLDER);
  if (last == std::string::npos) return;
  _name[last] = PLACEHOLDER;
  showName();
  // Removing the only letter leaves typedName empty, which clears the flag that typeLetter set.
  runtime::PlayerWork::setAtStake(runtime::PlayerWork::NAME, !typedName().empty());
}

void Story::typeLetter(char letter) {
  std::size_t free = _name.find(PLACEHOLDER);
  if (free == std::string::npos) return;  // ten letters already
  _name[free] = letter;
  showName();
  runtime::PlayerWork::setAtStake(runtime::PlayerWork::NAME, true);
}

// With ten letters find returns npos, and substr then yields the whole string; with none it yields
// an empty one.
std::string Story::typedName() const { return _name.substr(0, _name.find(PLACEHOLDER)); }

void Story::clickNext() {
  game_engine::global::Globals::addObject(runtime::Value(typedName()), BABY_NAME, true, false);
  Unit::clickNext();
}

}  // namespace fclass::story
