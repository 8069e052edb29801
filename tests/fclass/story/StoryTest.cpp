/*
 * Types a name into a story screen with key presses and letter tiles, and checks the ten places
 * shown, the mark on the next one, the name stored in Globals and the event sent by Next. Keys
 * reach the story through the stage, the story rewrites its text field, and Next stores the typed
 * letters. Both fixtures follow the same order: place the screen, fetch the story and its field,
 * tick once, then let the cover go, because Next stays disabled until then. Globals outlives any
 * screen, so it is reset before and after each test.
 */
#include "fclass/story/Story.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game_engine/buttons/BaseButton.h"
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

// Letter codes run without gaps from 65 for A: M is the 13th letter, hence 65 + 12 = 77.
constexpr uint32_t KEY_M = 77, KEY_I = 73, KEY_A = 65, KEY_Z = 90;

// The story screen as authored: the name field and the next button (at 300, 0).
const runtime::Class& storyScreen() {
  // Made once and shared; each placeScreen() call builds a new story from it.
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
    // A name left by an earlier test would otherwise be taken for one stored by this test.
    Globals::reset();
    game_engine::testing::registerButtonSounds();
    g = game_engine::testing::placeScreen(storyScreen(), {{"next_frame", 5}, {"through_LS", false}});
    story = g.screen<Story>();
    // Null if the scene has no such text field, which the first test asserts against.
    field = std::dynamic_pointer_cast<runtime::TextField>(story->getChildByName("textUsed"));
    g.stage->tick();
    g.game->coverGone();
  }
  void TearDown() override {
    Globals::reset();
    ConsoleAndExitFixture::TearDown();
  }

  // Sends key-down events only, one for each code, in the order given.
  void type(const std::vector<uint32_t>& keys, bool shift = false) {
    for (uint32_t key : keys) g.stage->keyDown(key, 0, shift);
  }
  void pressNext() {
    // The press and release carry no position, so the move must come first. 350 lies 50 units
    // inside the button placed at 300.
    g.stage->pointerMove(350, 20);
    g.stage->pointerDown();
    g.stage->pointerUp();
  }
  runtime::Value storedName() const { return Globals::getObject(Story::BABY_NAME); }
  // The field's text with its marked place in brackets ("mi[_]_______"), after checking that the
  // text itself is the ten places and that the mark has the colour of the next place.
  std::string shown() const {
    std::string text = field->text();
    EXPECT_EQ(text.size(), Story::NAME_LENGTH) << text;
    const auto& mark = field->mark();
    // No mark means that all ten places are taken.
    if (!mark) return text;
    EXPECT_EQ(mark->end, mark->begin + 1);
    EXPECT_EQ(mark->color, Story::NEXT_PLACE_COLOR);
    // A mark beyond the text shows up as "[?]" in the failed comparison instead of reading past
    // the end. A mark on the last place, 9, is fine: the rest then starts at 10, the text's
    // length, and is empty.
    if (mark->begin >= text.size()) return text + "[?]";
    return text.substr(0, mark->begin) + "[" + text[mark->begin] + "]" + text.substr(mark->begin + 1);
  }

  game_engine::testing::GameWithScreen g;
  std::shared_ptr<Story> story;
  std::shared_ptr<runtime::TextField> field;
};

TEST_F(StoryTest, StartsWithTenPlaceholdersInTheFormattedField) {
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(shown(), "[_]_________") << "the mark stands on the first place";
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
  // 64 and 91 are the codes just outside the range; 0 stands for no letter.
  EXPECT_EQ(story->letterFor(64), 0);
  EXPECT_EQ(story->letterFor(91), 0);
  EXPECT_EQ(story->letterFor(97), 0);  // the code of 'a' as a character is no key code here
}

TEST_F(StoryTest, TypingMiaWithOrWithoutShiftShowsAndStoresLowerCase) {
  for (bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "with Shift" : "without Shift");
    // Each round needs its own screen, as the letters of the first would still be there in the
    // second. It also brings a new game, so exactly one UNIT_DONE is expected each time. The story
    // and field pointers must be fetched again, or they would still point at the old screen.
    g = game_engine::testing::placeScreen(storyScreen(), {{"next_frame", 5}});
    story = g.screen<Story>();
    field = std::dynamic_pointer_cast<runtime::TextField>(story->getChildByName("textUsed"));
    g.stage->tick();
    g.game->coverGone();

    type({KEY_M, KEY_I, KEY_A}, shift);
    EXPECT_EQ(shown(), "mia[_]______");
    pressNext();
    EXPECT_EQ(storedName().toString(), "mia");
    auto done = g.game->of(GameEvent::UNIT_DONE);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]->paramsAs<GameEventUnitDoneParameter>()->type, GameEventUnitDoneParameter::TYPE_NEXT);
    EXPECT_EQ(done[0]->paramsAs<GameEventUnitDoneParameter>()->next_frame, 5u);
  }
}

TEST_F(StoryTest, TheEleventhLetterIsIgnoredAndTenLettersAreStoredWhole) {
  // Eleven codes, a to k; the k finds no free place and is dropped.
  for (uint32_t key = KEY_A; key < KEY_A + 11; ++key) type({key});
  EXPECT_EQ(shown(), "abcdefghij") << "ten letters: no free place to mark";
  pressNext();
  EXPECT_EQ(storedName().toString(), "abcdefghij");
}

TEST_F(StoryTest, BackspaceTakesTheLastLetterBackAndNothingOnAnEmptyName) {
  type({Story::KEY_BACKSPACE});
  EXPECT_EQ(shown(), "[_]_________");
  type({KEY_A, KEY_Z, Story::KEY_BACKSPACE});
  EXPECT_EQ(shown(), "a[_]________");
  // One Backspace more than there are letters: the second must leave the empty name as it is.
  type({Story::KEY_BACKSPACE, Story::KEY_BACKSPACE});
  EXPECT_EQ(shown(), "[_]_________");
  // Letters after a Backspace fill from the left again, leaving no gap.
  type({KEY_M, KEY_I, Story::KEY_BACKSPACE, KEY_A});
  EXPECT_EQ(shown(), "ma[_]_______");
}

TEST_F(StoryTest, KeysThatAreNoLettersChangeNothing) {
  // One letter is typed first, so that a key which deletes would be noticed as well as one which
  // adds.
  type({KEY_M});
  // Digits, space, arrows, the neighbours of the letter range, keypad and punctuation.
  const std::vector<uint32_t> others = {48, 53, 57, 32, 37, 38, 39, 40, 64, 91, 96, 105, 186, 188, 190, 191, 219, 222, 13, 46};
  for (uint32_t key : others) {
    type({key});
    type({key}, true);
  }
  EXPECT_EQ(shown(), "m[_]________");
}

// Next answers from the moment the cover has gone, with or without a name.
TEST_F(StoryTest, NextAnswersWithoutALetterAndStoresTheEmptyName) {
  auto next = std::dynamic_pointer_cast<game_engine::buttons::BaseButton>(story->getChildByName("next_button"));
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->enabled());
  EXPECT_EQ(next->alpha(), 1);
  // With an older name in place, the empty text below can only come from Next writing over it.
  Globals::addObject(runtime::Value(std::string("older")), Story::BABY_NAME);
  pressNext();
  auto done = g.game->of(GameEvent::UNIT_DONE);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0]->paramsAs<GameEventUnitDoneParameter>()->next_frame, 5u);
  // Checks the kind of value as well: an empty name is stored as a text, not left out.
  ASSERT_TRUE(storedName().isText());
  EXPECT_EQ(storedName().toString(), "");
}

TEST_F(StoryTest, NextWaitsOnlyForTheCoverToGo) {
  // SetUp() has already let the cover go, so a second screen is placed to see the button before
  // that moment.
  g = game_engine::testing::placeScreen(storyScreen(), {{"next_frame", 5}});
  story = g.screen<Story>();
  g.stage->tick();
  auto next = std::dynamic_pointer_cast<game_engine::buttons::BaseButton>(story->getChildByName("next_button"));
  EXPECT_FALSE(next->enabled());
  g.game->coverGone();
  EXPECT_TRUE(next->enabled());
}

TEST_F(StoryTest, NextCalledWithoutTypingStoresTheEmptyTextOverAnEarlierName) {
  Globals::addObject(runtime::Value(std::string("older")), Story::BABY_NAME);
  // Calls the handler directly, without the pointer and the button in between.
  story->clickNext();
  ASSERT_TRUE(storedName().isText());
  EXPECT_EQ(storedName().toString(), "");
  EXPECT_FALSE(Globals::isLocked(Story::BABY_NAME));
}

TEST_F(StoryTest, KeysAfterLeavingTheStoryChangeNothing) {
  type({KEY_M});
  pressNext();
  // Takes the game, and the story with it, off the stage, while the stage goes on receiving keys.
  // The test's own pointers keep the story and its field alive for the checks.
  g.stage->removeChild(g.game);
  type({KEY_I, KEY_A, Story::KEY_BACKSPACE});
  EXPECT_EQ(shown(), "m[_]________");
  // name() includes the free places, whereas the stored name holds the typed letters only.
  EXPECT_EQ(story->name(), "m_________");
  EXPECT_EQ(storedName().toString(), "m");
}

TEST_F(StoryTest, ComingBackStartsAgainFromPlaceholdersWhileTheStoredNameStays) {
  type({KEY_M, KEY_I});
  pressNext();
  g = game_engine::testing::placeScreen(storyScreen());
  auto again = g.screen<Story>();
  // The new story does not read the stored name back, even though it is still in Globals.
  EXPECT_EQ(again->name(), "__________");
  EXPECT_EQ(storedName().toString(), "mi");
}

// The story with letter tiles, as a tablet shows it: m, i, a and the backspace tile in a row.
const runtime::Class& storyWithTiles() {
  // The tiles stand 120 apart, and tap() repeats these positions in its own table; change both
  // together.
  static const runtime::Class& c = symbol<Story>(
      "tests.story::Unit_StorTiles",
      scene({Placed{&runtime::TextField::classInfo(), "textUsed", 0, 100},
             Placed{&game_engine::testing::TestMovieButton::classInfo(), "next_button", 300, 0},
             Placed{&game_engine::testing::TestMovieButton::classInfo(), "key_m", 0, 200},
             Placed{&game_engine::testing::TestMovieButton::classInfo(), "key_i", 120, 200},
             Placed{&game_engine::testing::TestMovieButton::classInfo(), "key_a", 240, 200},
             Placed{&game_engine::testing::TestMovieButton::classInfo(), "key_back", 360, 200}}));
  return c;
}

class StoryTilesTest : public StoryTest {
 protected:
  void SetUp() override {
    // The base places the plain story first; the lines below replace it, so story and field have
    // to be fetched anew.
    StoryTest::SetUp();
    g = game_engine::testing::placeScreen(storyWithTiles(), {{"next_frame", 5}});
    story = g.screen<Story>();
    field = std::dynamic_pointer_cast<runtime::TextField>(story->getChildByName("textUsed"));
    g.stage->tick();
    g.game->coverGone();
  }
  void tap(const std::string& tile) {
    // Looked up with at(), which throws on an unknown tile name instead of tapping at some default
    // place.
    static const std::map<std::string, double> x = {{"m", 0}, {"i", 120}, {"a", 240}, {"back", 360}};
    g.stage->pointerMove(x.at(tile) + 50, 220);
    g.stage->pointerDown();
    g.stage->pointerUp();
  }
};

TEST_F(StoryTilesTest, EachTileTypesAsItsKeyBesideTheKeyboard) {
  struct Case {
    std::vector<std::string> taps;  // "key:<code>" presses a key instead
    std::string shown;
  } cases[] = {
      {{"m", "i", "a"}, "mia[_]______"},
      {{"m", "key:73", "a"}, "mia[_]______"},
      {{"back"}, "[_]_________"},
      {{"m", "i", "back", "a"}, "ma[_]_______"},
      {{"a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "m"}, "aaaaaaaaaa"},
      {{"a", "key:8", "back", "i"}, "i[_]________"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    while (story->typedName().size()) type({Story::KEY_BACKSPACE});
    for (const std::string& t : c.taps) {
      // Searching backwards from position 0 can match only at the start, so this is a test for the
      // prefix. "key:73" then leaves "73", the code of I.
      if (t.rfind("key:", 0) == 0) type({static_cast<uint32_t>(std::stoi(t.substr(4)))});
      else tap(t);
    }
    EXPECT_EQ(shown(), c.shown);
  }
}

TEST_F(StoryTilesTest, ANameTappedOnTilesIsStoredAtNext) {
  // No key is pressed here, so the stored name comes from the tiles alone.
  tap("m");
  tap("i");
  tap("a");
  pressNext();
  EXPECT_EQ(storedName().toString(), "mia");
}

}  // namespace
}  // namespace fclass::story
