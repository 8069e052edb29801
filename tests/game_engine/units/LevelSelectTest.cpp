/*
 * Drives a LevelSelect screen from both sides: a fake game answers its question about how far the
 * player has come, while a real stage delivers ticks and clicks. Cases open screens through
 * open(), whose one tick already runs question and answer, so the pointer and the bodies are
 * handed over first. A case may then end the cover, tick the unlock animations through and click a
 * choice. Results are read from the choices' frames (2 locked, 1 open), the parents of the bodies
 * and the selections recorded. A second open() in a case replaces stage and game but keeps the
 * globals, the replay flag among them.
 */
#include "game_engine/units/LevelSelect.h"

#include <gtest/gtest.h>

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/entity/Animation.h"
#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/events/GameEventGameFrameErrorParamater.h"
#include "game_engine/events/GameEventUnitSelectParameter.h"
#include "game_engine/global/Globals.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/sound/SoundTestSupport.h"
#include "game_engine/units/LevelFixtures.h"
#include "game_engine/units/UnitFixtures.h"

namespace tests::levels {

using game_engine::body::Body;
using game_engine::body::BodyPtr;
using game_engine::events::GameEvent;
using game_engine::events::GameEventUnitSelectParameter;
using game_engine::units::LevelChoice;
using game_engine::units::LevelSelect;

// Stands in for the game entity: answers the select query as told and records the selections.
class SelectGame : public game_engine::testing::TestGame {
  RT_OBJECT(SelectGame, game_engine::testing::TestGame)

  SelectGame() = default;
  explicit SelectGame(TimelinePtr timeline) : TestGame(std::move(timeline)) {}
  void construct() override {
    TestGame::construct();
    addEventListener(GameEvent::UNIT_SELECT, runtime::fn(this, &SelectGame::onSelect));
  }
  void refuseSelection() {
    using game_engine::events::GameEventGameFrameErrorParamater;
    dispatchEvent(std::make_shared<GameEvent>(
        GameEvent::GAME_FRAME_ERROR, std::make_shared<GameEventGameFrameErrorParamater>(GameEventGameFrameErrorParamater::TYPE_SELECT)));
  }

  // The answer to give: the index of the choice to unlock now, so 2 makes choices 0 and 1 older
  // ones. -1 means all are done, and 7 with three choices counts the same.
  int32_t pointer = -1;
  // Matched to the choices by index; the list may be shorter than the choices, which then keep
  // what they were drawn with.
  std::vector<BodyPtr> bodies;
  // One entry per question asked, so its size also shows that a screen asked just once.
  std::vector<runtime::ValueList> queries;
  std::vector<int32_t> selections;

 private:
  void onSelect(const std::shared_ptr<GameEvent>& event) {
    // The game listens on itself, so the answer dispatched below comes back to this method with
    // the game as its target.
    if (event->target() == this) return;  // our own answer
    auto record = event->paramsAs<GameEventUnitSelectParameter>();
    // A selection is noted here and then leaves at the next line, since it is not a query and gets
    // no answer.
    if (record->type == GameEventUnitSelectParameter::TYPE_SELECTED) selections.push_back(record->pointer);
    if (record->type != GameEventUnitSelectParameter::TYPE_QUERY) return;
    queries.push_back(record->body_frames);
    auto answer = std::make_shared<GameEventUnitSelectParameter>(GameEventUnitSelectParameter::TYPE_ANSWER);
    answer->pointer = pointer;
    answer->mem_bodies = bodies;
    dispatchEvent(std::make_shared<GameEvent>(GameEvent::UNIT_SELECT, answer));
  }
};
RT_REGISTER(SelectGame, "tests.levels")

// Screens with the other settings, and one that counts its finished activations.
class SingleActiveSelect : public LevelSelect {
  RT_OBJECT(SingleActiveSelect, LevelSelect)
  void construct() override {
    LevelSelect::construct();
    // Set after the base construct(), so nothing done there can overwrite it, and before the
    // screen handles the answer.
    single_active = true;
  }
};
RT_REGISTER(SingleActiveSelect, "tests.levels")

class ForgetfulSelect : public LevelSelect {
  RT_OBJECT(ForgetfulSelect, LevelSelect)
  void construct() override {
    LevelSelect::construct();
    with_memory = false;
  }
};
RT_REGISTER(ForgetfulSelect, "tests.levels")

class CountingSelect : public LevelSelect {
  RT_OBJECT(CountingSelect, LevelSelect)
  int activation_done_calls = 0;
  int announce_done_calls = 0;

 protected:
  // Neither hook calls the base version: counting is all that happens at these two points.
  void activationDone() override { ++activation_done_calls; }
  void announceDone() override { ++announce_done_calls; }
};
RT_REGISTER(CountingSelect, "tests.levels")

namespace {

using game_engine::testing::Placed;
using game_engine::testing::scene;
using game_engine::testing::symbol;

// Ids 1, 2 and 3 in order, so the choice with id n stands at index n - 1 of levels().
std::vector<ChoiceAt> threeChoices(Unlock unlock = Unlock::Animation, BodySpot spot = BodySpot::OwnBody) {
  const runtime::Class* c = &choiceSymbol(unlock, spot);
  return {{c, 1}, {c, 2}, {c, 3}};
}

// Every screen is a symbol of its own.
int screens_made = 0;

// Keeps the last opened stage and game as members, and three bodies that belong to no parent until
// a screen shows them.
class LevelSelectTest : public tests::error::ConsoleAndExitFixture {
 protected:
  void SetUp() override {
    ConsoleAndExitFixture::SetUp();
    // Clears the replay flag along with the other globals; left set, it would make an all-done
    // screen open without animations.
    game_engine::global::Globals::reset();
    game_engine::testing::registerButtonSounds();
    game_engine::sound::SoundManager::singleton().addSound(game_engine::sound::testing::librarySound("Unlock", 2000));
    a = keptBody("body_A");
    b = keptBody("body_B");
    c = keptBody("body_C");
  }
  void TearDown() override {
    game_engine::global::Globals::reset();
    ConsoleAndExitFixture::TearDown();
  }

  // A screen of class S holding the choices, answered with `pointer` and `bodies`; created.
  template <class S = LevelSelect>
  std::shared_ptr<S> open(const std::vector<ChoiceAt>& choices, int32_t pointer, std::vector<BodyPtr> bodies = {}) {
    // The counter runs on through all cases (Screen1, Screen2, ...), so a new timeline is not put
    // on a class that an earlier screen was made from.
    const runtime::Class& screen =
        symbol<S>("tests.levels::Screen" + std::to_string(++screens_made), screenFrames(choices));
    stage = runtime::Stage::create();
    game = runtime::make<SelectGame>(scene({Placed{&screen, "screen"}}));
    // Pointer and bodies are copied into the answer while the first tick runs; setting them after
    // open() would change nothing for this screen.
    game->pointer = pointer;
    game->bodies = std::move(bodies);
    stage->addChild(game);
    stage->tick();  // creation: the choices lock themselves, the screen asks
    // Null when the screen is not an S, so a wrong class shows up at the first use.
    return std::dynamic_pointer_cast<S>(game->getChildByName("screen"));
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  // The cover has gone, and the unlock animations (4 frames) have had time to play.
  void coverGoneAndAnimationsPlayed() {
    game->coverGone();
    // Eight ticks are more than the four frames need, so a case does not depend on the exact tick
    // of the change.
    tick(8);
  }
  void clickChoice(int index) {
    // The move comes first because press and release act where the pointer stands.
    stage->pointerMove(buttonX(index), kButtonY);
    stage->pointerDown();
    stage->pointerUp();
  }
  std::vector<int> frames(const LevelSelect& s) const {
    std::vector<int> f;
    for (const auto& choice : s.levels()) f.push_back(choice->currentFrame());
    return f;
  }
  // Null means that no choice shows the body.
  static runtime::DisplayContainer* holderOf(const BodyPtr& body) { return body->parent(); }
  static bool unlockPlayed() { return game_engine::sound::SoundManager::singleton().getSound("Unlock")->playing(); }

  runtime::StagePtr stage;
  std::shared_ptr<SelectGame> game;
  BodyPtr a, b, c;
};

// ---- the question ----

TEST_F(LevelSelectTest, TheScreenAsksWithTheBodyFramesOfItsChoicesInTheOrderOfTheirIds) {
  const runtime::Class* sym = &choiceSymbol(Unlock::None);
  // Placed in the order of ids 2, 3, 1 with body frames 6, 0, 5. Sorted by id the question must
  // read 5, 6, 0, and the frame 0 is sent too, not skipped.
  auto s = open({{sym, 2, 6}, {sym, 3, 0}, {sym, 1, 5}}, 0);
  ASSERT_EQ(game->queries.size(), 1u);
  const runtime::ValueList& asked = game->queries[0];
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].toNumber(), 5);
  EXPECT_EQ(asked[1].toNumber(), 6);
  EXPECT_EQ(asked[2].toNumber(), 0);
  ASSERT_EQ(s->levels().size(), 3u);
  // The names follow the places and levels() follows the ids: id 1 was placed third, hence level_3
  // at index 0, and id 2 was placed first, hence level_1 at index 1.
  EXPECT_EQ(s->levels()[0]->name(), "level_3");
  EXPECT_EQ(s->levels()[1]->name(), "level_1");
}

TEST_F(LevelSelectTest, AScreenWithoutChoicesAsksNothing) {
  open({}, 0);
  EXPECT_TRUE(game->queries.empty());
  // An empty screen is no error either: it neither asks nor ends the program.
  EXPECT_TRUE(exit_requests.empty());
}

// ---- the answer ----

TEST_F(LevelSelectTest, PointerZeroOpensNothingUntilTheCoverHasGoneThenTheFirstChoiceUnlocks) {
  auto s = open(threeChoices(), 0, {a});
  EXPECT_EQ(frames(*s), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(s->currentPos(), 0);
  EXPECT_FALSE(s->levels()[0]->active());
  game->coverGone();
  // The choice counts as active as soon as the cover goes, while it still shows the locked frame
  // 2.
  EXPECT_TRUE(s->levels()[0]->active());
  EXPECT_EQ(frames(*s), (std::vector<int>{2, 2, 2}));  // the unlock animation plays first
  tick(8);
  EXPECT_EQ(frames(*s), (std::vector<int>{1, 2, 2}));
  // The body arrives with the opening; choices 1 and 2 stay locked.
  EXPECT_EQ(holderOf(a), s->levels()[0].get());
  EXPECT_TRUE(unlockPlayed());
  clickChoice(0);
  EXPECT_EQ(game->selections, std::vector<int32_t>{0});
}

TEST_F(LevelSelectTest, PointerTwoWithOlderLevelsOpenOpensThemAtOnceWithTheirBodies) {
  auto s = open(threeChoices(), 2, {a, b, c});
  // With pointer 2 the indexes 0 and 1 are older levels and open during creation, without sound.
  // Index 2 waits for the cover, and so does its body c.
  EXPECT_EQ(frames(*s), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(holderOf(a), s->levels()[0].get());
  EXPECT_EQ(holderOf(b), s->levels()[1].get());
  EXPECT_EQ(holderOf(c), nullptr);
  EXPECT_FALSE(unlockPlayed());
  coverGoneAndAnimationsPlayed();
  EXPECT_EQ(frames(*s), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(holderOf(c), s->levels()[2].get());
  clickChoice(1);
  EXPECT_EQ(game->selections, std::vector<int32_t>{1});
}

// A choice is a move: a second choice pressed before the cover is full goes nowhere.
TEST_F(LevelSelectTest, OnlyTheFirstChoiceIsSent) {
  // Pointer 2 makes all three choices open after the animations, so the later clicks are not
  // dropped because of a lock.
  auto s = open(threeChoices(), 2, {a, b, c});
  coverGoneAndAnimationsPlayed();
  clickChoice(1);
  clickChoice(0);
  clickChoice(2);
  EXPECT_EQ(game->selections, std::vector<int32_t>{1});
}

TEST_F(LevelSelectTest, PointerTwoWithSingleActiveLeavesOlderLevelsLockedShowingTheirBodies) {
  // Older levels stay on frame 2 here but still receive their bodies; just index 2 opens. Without
  // single_active the same pointer gives 1, 1, 2 at this point.
  auto s = open<SingleActiveSelect>(threeChoices(), 2, {a, b});
  EXPECT_EQ(frames(*s), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(holderOf(a), s->levels()[0].get());
  EXPECT_EQ(holderOf(b), s->levels()[1].get());
  EXPECT_EQ(s->levels()[0]->getChildByName("n_body"), nullptr);  // the locked spot took it
  coverGoneAndAnimationsPlayed();
  EXPECT_EQ(frames(*s), (std::vector<int>{2, 2, 1}));
  EXPECT_FALSE(s->levels()[0]->active());
  clickChoice(0);
  clickChoice(1);
  EXPECT_TRUE(game->selections.empty());
  tick();
  // The clicks on the locked choices have not used up the one selection a screen sends.
  clickChoice(2);
  EXPECT_EQ(game->selections, std::vector<int32_t>{2});
}

TEST_F(LevelSelectTest, AllDoneOpensEveryChoiceWithItsAnimationOnceARunThenAtOnce) {
  auto first = open(threeChoices(), -1, {a, b, c});
  EXPECT_EQ(frames(*first), (std::vector<int>{2, 2, 2}));
  // 3 is one past the last index: no single choice is next, all of them are opened.
  EXPECT_EQ(first->currentPos(), 3);
  // The flag is set with the answer, before any animation has run, so the next all-done screen
  // already finds it.
  EXPECT_TRUE(game_engine::global::Globals::getObject(LevelSelect::GLOBAL_LS_REPLAY).truthy());
  game->coverGone();
  tick();
  EXPECT_EQ(frames(*first), (std::vector<int>{2, 2, 2}));
  tick(7);
  EXPECT_EQ(frames(*first), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(unlockPlayed());
  EXPECT_EQ(holderOf(c), first->levels()[2].get());

  // Silences the first screen's sound; otherwise unlockPlayed() below could still report that one.
  game_engine::sound::SoundManager::singleton().stopAllSounds();
  auto second = open(threeChoices(), -1, {a, b, c});
  EXPECT_EQ(frames(*second), (std::vector<int>{1, 1, 1}));
  // On a replay the position stays at -1, unlike the 3 of the first run, because nothing is left
  // to unlock.
  EXPECT_EQ(second->currentPos(), -1);
  EXPECT_EQ(holderOf(a), second->levels()[0].get());
  coverGoneAndAnimationsPlayed();
  EXPECT_FALSE(unlockPlayed());
  for (const auto& choice : second->levels()) {
    EXPECT_EQ(choice->getChildByName("lock_anim"), nullptr);
  }
}

TEST_F(LevelSelectTest, APointerBeyondTheChoicesCountsAsAllDone) {
  // 7 is past the last index 2 and gives the same position 3 as the answer -1 does on a first run.
  auto s = open(threeChoices(), 7);
  EXPECT_EQ(s->currentPos(), 3);
}

TEST_F(LevelSelectTest, WithoutMemoryNoBodyIsShownWhateverTheAnswerHolds) {
  auto s = open<ForgetfulSelect>(threeChoices(), 2, {a, b, c});
  coverGoneAndAnimationsPlayed();
  EXPECT_EQ(frames(*s), (std::vector<int>{1, 1, 1}));
  for (const BodyPtr& body : {a, b, c}) EXPECT_EQ(holderOf(body), nullptr);
  // The drawn doll is still there in each choice: it is replaced when a body is shown, and here
  // none is.
  for (const auto& choice : s->levels()) EXPECT_NE(choice->getChildByName("doll"), nullptr);
}

TEST_F(LevelSelectTest, TwoChoicesGivenTheSameBodyShowItOnTheOneHandledLast) {
  // With the flag set beforehand everything opens inside open(), so the case needs no cover and no
  // animation.
  game_engine::global::Globals::addObject(runtime::Value(true), LevelSelect::GLOBAL_LS_REPLAY);
  auto s = open(threeChoices(), -1, {a, a});
  // A body has one parent. Choice 0 swaps its doll for the body, then choice 1 takes the same body
  // away, which leaves choice 0 with neither.
  EXPECT_EQ(holderOf(a), s->levels()[1].get());
  EXPECT_EQ(s->levels()[0]->getChildByName("doll"), nullptr);  // replaced, then moved on
}

TEST_F(LevelSelectTest, TheBodyGoesToAChildNamedNBodyOrIntoTheButton) {
  for (BodySpot spot : {BodySpot::NamedChild, BodySpot::InButton}) {
    // Pointer 1 makes choice 0 an older level, open at once with its body, so no cover has to go.
    auto s = open(threeChoices(Unlock::None, spot), 1, {a});
    LevelChoice& first = *s->levels()[0];
    ASSERT_EQ(first.currentFrame(), 1);
    if (spot == BodySpot::NamedChild) {
      EXPECT_EQ(holderOf(a), &first);
      EXPECT_EQ(first.getChildByName("n_body"), nullptr);
    } else {
      auto button = first.getChildByName("choose_button");
      EXPECT_EQ(holderOf(a), button.get());
      EXPECT_EQ(static_cast<runtime::DisplayContainer&>(*button).getChildByName("doll"), nullptr);
    }
    // The x is counted within the holder: 120 inside the choice, 10 inside its button.
    EXPECT_DOUBLE_EQ(a->x(), spot == BodySpot::NamedChild ? 120 : 10);
  }
}

// ---- activations ----

TEST_F(LevelSelectTest, AChoiceOpensOnceAndAgainChangesNothing) {
  auto s = open(threeChoices(Unlock::None), 1, {a});
  LevelChoice& first = *s->levels()[0];
  int activated = 0;
  // Added after the first opening, so the counter would move only if the choice opened a second
  // time.
  first.addCB(LevelChoice::CB_TYPE_ACTIVATED, runtime::Value(runtime::fn([&activated] { ++activated; })));
  ASSERT_TRUE(first.active());
  // Offers another body on purpose: a choice already open must keep a and leave b without a
  // parent.
  first.activate(true, b);
  first.activate();
  EXPECT_EQ(activated, 0);
  EXPECT_EQ(first.currentFrame(), 1);
  EXPECT_EQ(holderOf(a), &first);
  EXPECT_EQ(holderOf(b), nullptr);
}

TEST_F(LevelSelectTest, AnUnlockAnimationThatAnnouncesSoundPlaysUnlockAndAPlainClipPlaysNone) {
  auto with_animation = open(threeChoices(Unlock::Animation), 0);
  game->coverGone();
  // Two ticks are enough for the sound to start, while the opening itself is checked after eight.
  tick(2);
  EXPECT_TRUE(unlockPlayed());
  tick(6);
  EXPECT_EQ(with_animation->levels()[0]->currentFrame(), 1);

  game_engine::sound::SoundManager::singleton().stopAllSounds();
  auto with_clip = open(threeChoices(Unlock::PlainClip), 0);
  // Held by a shared pointer, so the clip can still be examined after the choice has opened.
  auto lock_anim = std::dynamic_pointer_cast<runtime::Clip>(with_clip->levels()[0]->getChildByName("lock_anim"));
  ASSERT_TRUE(lock_anim);
  game->coverGone();
  tick();
  EXPECT_EQ(with_clip->levels()[0]->currentFrame(), 2);
  tick(7);
  EXPECT_EQ(with_clip->levels()[0]->currentFrame(), 1);
  EXPECT_FALSE(lock_anim->visible());
  EXPECT_FALSE(unlockPlayed());
  EXPECT_TRUE(with_clip->levels()[0]->active());
}

TEST_F(LevelSelectTest, ActivationDoneRunsOnceEveryChoiceTheScreenOpenedHasReportedOpen) {
  auto s = open<CountingSelect>(threeChoices(), -1);
  // The announcing is finished within creation, while the activations still wait for the cover.
  EXPECT_EQ(s->announce_done_calls, 1);
  EXPECT_EQ(s->activation_done_calls, 0);
  game->coverGone();
  // Counts the choices that have started but not yet reported open: three after the cover, zero
  // after the animations, and at zero activationDone() runs once.
  EXPECT_EQ(s->activations(), 3u);
  tick(8);
  EXPECT_EQ(s->activations(), 0u);
  EXPECT_EQ(s->activation_done_calls, 1);

  // The first screen left the replay flag set, so all three report during open() and no cover is
  // needed.
  auto again = open<CountingSelect>(threeChoices(), -1);  // at once this time
  EXPECT_EQ(again->activation_done_calls, 1);
  EXPECT_EQ(again->activations(), 0u);
}

// ---- failures ----

TEST_F(LevelSelectTest, ARefusedSelectionIsAFatalErrorOfTheScreenNamingSelect) {
  auto s = open(threeChoices(), 0);
  game->refuseSelection();
  ASSERT_EQ(exit_requests.size(), 1u);
  ASSERT_GE(lines().size(), 2u);
  // The last line is the termination notice, so the error stands second to last; the size check
  // above keeps the index valid.
  EXPECT_EQ(lines()[lines().size() - 2],
            ">>> Error [Type: Internal] [Code: 4] Object of type \"" + s->qualifiedClassName() +
                "\" transmitted a parameter named \"select\" that has an invalid value.");
  EXPECT_EQ(lines().back(), "Forced program termination.");
}

TEST_F(LevelSelectTest, AChoiceWithoutAButtonIsAFatalErrorWhenItOpens) {
  const runtime::Class* sym = &buttonlessChoiceSymbol();
  // Pointer 1 opens choice 0 during creation, where its missing button is noticed. Choice 1 would
  // open after the cover, so exactly one exit is requested.
  auto s = open({{sym, 1}, {sym, 2}}, 1);
  ASSERT_EQ(exit_requests.size(), 1u);
  ASSERT_GE(lines().size(), 2u);
  EXPECT_NE(lines()[lines().size() - 2].find("game_engine.buttons::BaseButton"), std::string::npos)
      << lines()[lines().size() - 2];
}

}  // namespace
}  // namespace tests::levels
