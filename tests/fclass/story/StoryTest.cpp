/*
 * Types key codes into a story screen on a stage, clicks its next button, and checks the name that
 * results. The tests compare up to three views of that name: the field's text, story->name() and
 * the global under Story::BABY_NAME. The first two are padded with underscores to ten places,
 * while the stored one holds just the typed letters. SetUp gives each test a placed screen that
 * has been ticked once and told that its cover is gone, and typing begins after that.
 */
#include "fclass/story/Story.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "game_engine/global/Globals.h"
#include "game_engine/units/UnitFixtures.h"
#include "runtime/display/Stage.h"

namespace fclass::story {
namespace {

using game_engine::events::GameEvent;
using game_engine::events::GameEventUnitDoneParameter;
using game_engine::global::Globals;
using game_engine::testing::Placed;
using game_engine::testing::scene;
using game_engine::testing::symbol;

// These are codes of keys, not of characters: 77 is the M key with or without Shift, and the
// screen turns it into 'm'.
constexpr uint32_t KEY_M = 77, KEY_I = 73, KEY_A = 65, KEY_Z = 90;

// The story screen as authored: the name field and the next button (at 300, 0).
const runtime::Class& storyScreen() {
  // The static local makes the symbol on the first call only, so every screen placed by these
  // tests shares one class.
  static const runtime::Class& c = symbol<Story>(
      "tests.story::Unit_Stor",
      scene({Placed{&runtime::TextField::classInfo(), "textUsed", 0, 100},
             Placed{&game_engine::testing::TestMovieButton::classInfo(), "next_button", 300, 0}}));
  return c;
}

class StoryTest : public tests::error::ConsoleAndExitFixture {
 protected:
  void SetUp() override {
    ConsoleAndExitFixture::SetUp();
    runtime::Clock::useVirtualTime(true);
    // Globals outlive a test, so a name stored by an earlier one would still be there without this
    // reset.
    Globals::reset();
    game_engine::testing::registerButtonSounds();
    g = game_engine::testing::placeScreen(storyScreen(), {{"next_frame", 5}, {"through_LS", false}});
    story = g.screen<Story>();
    field = std::dynamic_pointer_cast<runtime::TextField>(story->getChildByName("textUsed"));
    g.stage->tick();
    g.game->coverGone();
  }
  void TearDown() override {
    Globals::reset();
    ConsoleAndExitFixture::TearDown();
  }

  void type(const std::vector<uint32_t>& keys, bool shift = false) {
    for (uint32_t key : keys) g.stage->keyDown(key, 0, shift);
  }
  void pressNext() {
    // The button's origin is at (300, 0), so this point lies 50 to the right of it and 20 below.
    g.stage->pointerMove(350, 20);
    g.stage->pointerDown();
    g.stage->pointerUp();
  }
  runtime::Value storedName() const { return Globals::getObject(Story::BABY_NAME); }

  game_engine::testing::GameWithScreen g;
  std::shared_ptr<Story> story;
  std::shared_ptr<runtime::TextField> field;
};

TEST_F(StoryTest, StartsWithTenPlaceholdersInTheFormattedField) {
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "__________");
  const runtime::TextFormat& format = field->defaultTextFormat();
  EXPECT_EQ(format.font, "VAG Rounded");
  EXPECT_EQ(format.size, 45);
  EXPECT_EQ(format.color, 0xFFFFFFu);
  EXPECT_TRUE(format.bold);
  EXPECT_EQ(format.letterSpacing, 10);
  EXPECT_EQ(field->maxChars(), 10);
  EXPECT_EQ(story->zone().toString(), "story");
}

TEST_F(StoryTest, KeyTableGivesLowerCaseLettersForCodes65To90Only) {
  EXPECT_EQ(story->letterFor(KEY_A), 'a');
  EXPECT_EQ(story->letterFor(KEY_M), 'm');
  EXPECT_EQ(story->letterFor(KEY_Z), 'z');
  // 64 and 91 are the codes next to the range on either side; 0 means that the key gives no
  // letter.
  EXPECT_EQ(story->letterFor(64), 0);
  EXPECT_EQ(story->letterFor(91), 0);
  EXPECT_EQ(story->letterFor(97), 0);  // the code of 'a' as a character is no key code here
}

TEST_F(StoryTest, TypingMiaWithOrWithoutShiftShowsAndStoresLowerCase) {
  for (bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "with Shift" : "without Shift");
    // A new game for each round starts with its own event record, so exactly one UNIT_DONE is
    // expected both times.
    g = game_engine::testing::placeScreen(storyScreen(), {{"next_frame", 5}});
    story = g.screen<Story>();
    field = std::dynamic_pointer_cast<runtime::TextField>(story->getChildByName("textUsed"));
    g.stage->tick();
    g.game->coverGone();

    type({KEY_M, KEY_I, KEY_A}, shift);
    EXPECT_EQ(field->text(), "mia_______");
    pressNext();
    EXPECT_EQ(storedName().toString(), "mia");
    auto done = g.game->of(GameEvent::UNIT_DONE);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]->paramsAs<GameEventUnitDoneParameter>()->type, GameEventUnitDoneParameter::TYPE_NEXT);
    EXPECT_EQ(done[0]->paramsAs<GameEventUnitDoneParameter>()->next_frame, 5u);
  }
}

TEST_F(StoryTest, TheEleventhLetterIsIgnoredAndTenLettersAreStoredWhole) {
  // Sends keys 65 to 75, which are a to k. The first ten use up the placeholders, and k, the
  // eleventh, finds none left.
  for (uint32_t key = KEY_A; key < KEY_A + 11; ++key) type({key});
  EXPECT_EQ(field->text(), "abcdefghij");
  pressNext();
  EXPECT_EQ(storedName().toString(), "abcdefghij");
}

TEST_F(StoryTest, BackspaceTakesTheLastLetterBackAndNothingOnAnEmptyName) {
  type({Story::KEY_BACKSPACE});
  EXPECT_EQ(field->text(), "__________");
  type({KEY_A, KEY_Z, Story::KEY_BACKSPACE});
  EXPECT_EQ(field->text(), "a_________");
  // One letter is left at this point, so the first Backspace removes it and the second meets an
  // empty name.
  type({Story::KEY_BACKSPACE, Story::KEY_BACKSPACE});
  EXPECT_EQ(field->text(), "__________");
  // Letters after a Backspace fill from the left again, leaving no gap.
  type({KEY_M, KEY_I, Story::KEY_BACKSPACE, KEY_A});
  EXPECT_EQ(field->text(), "ma________");
}

TEST_F(StoryTest, KeysThatAreNoLettersChangeNothing) {
  type({KEY_M});
  // Digits, space, arrows, the neighbours of the letter range, keypad and punctuation.
  const std::vector<uint32_t> others = {48, 53, 57, 32, 37, 38, 39, 40, 64, 91, 96, 105, 186, 188, 190, 191, 219, 222, 13, 46};
  // The 'm' typed beforehand shows that these keys neither add a letter nor take one away. 105 is
  // the character code of 'i', yet as a key code it yields nothing.
  for (uint32_t key : others) {
    type({key});
    type({key}, true);
  }
  EXPECT_EQ(field->text(), "m_________");
}

TEST_F(StoryTest, NextWithoutTypingStoresTheEmptyTextOverAnEarlierName) {
  Globals::addObject(runtime::Value(std::string("older")), Story::BABY_NAME);
  pressNext();
  // An empty text and an absent value are different results, so the type is checked before the
  // content.
  ASSERT_TRUE(storedName().isText());
  EXPECT_EQ(storedName().toString(), "");
  EXPECT_FALSE(Globals::isLocked(Story::BABY_NAME));
}

TEST_F(StoryTest, KeysAfterLeavingTheStoryChangeNothing) {
  type({KEY_M});
  pressNext();
  // The shared pointers in the fixture keep the screen alive after it leaves the stage, so its
  // field and name can still be read below.
  g.stage->removeChild(g.game);
  type({KEY_I, KEY_A, Story::KEY_BACKSPACE});
  EXPECT_EQ(field->text(), "m_________");
  EXPECT_EQ(story->name(), "m_________");
  EXPECT_EQ(storedName().toString(), "m");
}

TEST_F(StoryTest, ComingBackStartsAgainFromPlaceholdersWhileTheStoredNameStays) {
  type({KEY_M, KEY_I});
  pressNext();
  // Globals are not reset here: the new screen starts blank although "mi" is still stored, so it
  // does not read the old name back.
  g = game_engine::testing::placeScreen(storyScreen());
  auto again = g.screen<Story>();
  EXPECT_EQ(again->name(), "__________");
  EXPECT_EQ(storedName().toString(), "mi");
}

}  // namespace
}  // namespace fclass::story
