/*
 * Places screens in a test game and checks what they send to it and how they react to what it
 * reports. Moves are made either by calling the probe unit or by clicking through the stage, and
 * the recorded events are then read back with of(). A stage tick creates the screen and
 * coverGone() ends the arriving cover; button clicks count only after both, while a direct call
 * needs neither. A screen makes one move only, so a test that wants a second one places a new
 * screen.
 */
#include "game_engine/units/GameFrame.h"

#include <gtest/gtest.h>

#include <functional>

#include "game_engine/body/ReplaceableBody.h"
#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/buttons/MovieButton.h"
#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "game_engine/events/GameEventUnitErrorParameter.h"
#include "game_engine/events/GameEventUnitMemoryParameter.h"
#include "game_engine/events/GameEventUnitReplayParameter.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/sound/SoundTestSupport.h"
#include "game_engine/units/Credits.h"
#include "game_engine/units/TitleScreen.h"
#include "game_engine/units/Unit.h"
#include "game_engine/units/UnitFixtures.h"

namespace game_engine::units {

// A unit whose moves the tests call directly.
class ProbeUnit : public Unit {
  RT_OBJECT(ProbeUnit, Unit)
  using Unit::goBack;
  using Unit::goNext;
  using Unit::goReplay;
  // The counters show when the two hooks run: init() at creation, transitionDone() once the screen
  // is created and the cover has gone, whichever comes last.
  int transition_done_calls = 0;
  int init_calls = 0;

 protected:
  void init() override { ++init_calls; }
  void transitionDone() override { ++transition_done_calls; }
};
RT_REGISTER(ProbeUnit, "tests.units")

namespace {

using events::GameEvent;
using events::GameEventUnitDoneParameter;
using events::GameEventUnitMemoryParameter;
using game_engine::testing::Placed;
using game_engine::testing::placeScreen;
using game_engine::testing::scene;
using game_engine::testing::symbol;

const runtime::Class& movieButton() { return game_engine::testing::buttonSymbol<buttons::MovieButton>("Movie"); }

// The probe unit with the standard buttons and two placeholders (frames 5 and 9), one of
// them inside a nested entity, and a tagged clip to cache.
const runtime::Class& probeScreen() {
  // The four buttons stand 200 px apart at the top, so clicks at y 20 and x 20, 220, 420 and 620
  // meet next, back, credits and replay. Moving one means changing the click positions in the
  // tests.
  static const runtime::Class& c = symbol<ProbeUnit>(
      "tests.units::ProbeScreen",
      scene({Placed{&movieButton(), "next_button", 0, 0}, Placed{&movieButton(), "back_button", 200, 0},
             Placed{&movieButton(), "credits_button", 400, 0}, Placed{&movieButton(), "replay_button", 600, 0},
             Placed{&body::ReplaceableBody::classInfo(), "char", 300, 300, {{"unit", 5}}},
             Placed{&symbol<game_engine::testing::TestZone>(
                        "tests.units::Panel",
                        scene({Placed{&body::ReplaceableBody::classInfo(), "doll", 10, 10, {{"unit", 9}}}})),
                    "panel", 0, 400},
             Placed{&runtime::Clip::classInfo(), "bg_cache", 0, 0}}));
  return c;
}

// The screen's own values, which a move falls back to: a next move without a frame goes to 5, and
// a move with a cover carries transition 4.
const std::vector<std::pair<std::string, runtime::Value>> kUnitParams = {
    {"transition_no", 4}, {"next_frame", 5}, {"through_LS", false}};

std::shared_ptr<GameEventUnitDoneParameter> doneRecord(const std::shared_ptr<GameEvent>& e) {
  return e->paramsAs<GameEventUnitDoneParameter>();
}

void clickOn(runtime::Stage& stage, double x, double y) {
  stage.pointerMove(x, y);
  stage.pointerDown();
  stage.pointerUp();
}

class GameFrameTest : public tests::error::ConsoleAndExitFixture {
 protected:
  // The base set-up runs first, so that console and exit are already captured when the button
  // sounds are registered.
  void SetUp() override {
    ConsoleAndExitFixture::SetUp();
    runtime::Clock::useVirtualTime(true);
    game_engine::testing::registerButtonSounds();
  }
};

TEST_F(GameFrameTest, GoBackSendsAtLeastOneStepAndNoCoverWhenAsked) {
  struct Case {
    uint32_t steps;
    bool with_transition;
    uint32_t count, transition_no;
  };
  // Zero steps are raised to one, so goBack(0, true) sends count 1 with the unit's transition 4.
  // goBack(3, false) keeps its 3 steps and sends transition 0 in place of 4.
  for (const Case& c : {Case{0, true, 1, 4}, Case{3, false, 3, 0}}) {
    SCOPED_TRACE(c.steps);
    auto g = placeScreen(probeScreen(), kUnitParams);
    g.screen<ProbeUnit>()->goBack(c.steps, c.with_transition);
    auto done = g.game->of(GameEvent::UNIT_DONE);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0]->bubbles());
    EXPECT_EQ(doneRecord(done[0])->type, GameEventUnitDoneParameter::TYPE_BACK);
    EXPECT_EQ(doneRecord(done[0])->count, c.count);
    EXPECT_EQ(doneRecord(done[0])->transition_no, c.transition_no);
  }
}

TEST_F(GameFrameTest, GoNextSendsTheGivenFrameAndBodyOrTheUnitsOwn) {
  auto body = runtime::make<body::Body>();
  auto g = placeScreen(probeScreen(), kUnitParams);
  // The given frame 7 wins over the unit's own 5, and the body arrives as the same object.
  g.screen<ProbeUnit>()->goNext(body, 7);
  auto done = g.game->of(GameEvent::UNIT_DONE);
  ASSERT_EQ(done.size(), 1u);
  auto first = doneRecord(done[0]);
  EXPECT_EQ(first->type, GameEventUnitDoneParameter::TYPE_NEXT);
  EXPECT_EQ(first->next_frame, 7u);
  EXPECT_EQ(first->body, body);
  EXPECT_FALSE(first->through_LS);
  EXPECT_EQ(first->transition_no, 4u);

  // The first screen has used up its move, so a new one is placed. Without arguments the frame
  // falls back to 5 and the body is null.
  g = placeScreen(probeScreen(), kUnitParams);
  g.screen<ProbeUnit>()->goNext();
  done = g.game->of(GameEvent::UNIT_DONE);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(doneRecord(done[0])->next_frame, 5u);
  EXPECT_EQ(doneRecord(done[0])->body, nullptr);
}

// The screen stays on show until the cover is full: whatever is pressed after the first move
// (another button, the same one again) must not change where the child goes.
TEST_F(GameFrameTest, AScreenAsksForOneMoveOnlyTheFirst) {
  struct Case {
    const char* what;
    std::function<void(ProbeUnit&)> first, later;
    // A case without a done type expects a replay, which arrives as UNIT_REPLAY and has no done
    // record to compare.
    std::string type;
  };
  const std::vector<Case> cases = {
      {"next, then credits", [](ProbeUnit& u) { u.goNext(); }, [](ProbeUnit& u) { u.clickCredits(); },
       GameEventUnitDoneParameter::TYPE_NEXT},
      {"back, then next", [](ProbeUnit& u) { u.goBack(4); }, [](ProbeUnit& u) { u.goNext(); },
       GameEventUnitDoneParameter::TYPE_BACK},
      {"back twice", [](ProbeUnit& u) { u.goBack(4); }, [](ProbeUnit& u) { u.goBack(4); },
       GameEventUnitDoneParameter::TYPE_BACK},
      {"credits, then replay", [](ProbeUnit& u) { u.clickCredits(); }, [](ProbeUnit& u) { u.goReplay(); },
       GameEventUnitDoneParameter::TYPE_CREDITS},
      {"replay, then back", [](ProbeUnit& u) { u.goReplay(); }, [](ProbeUnit& u) { u.goBack(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = placeScreen(probeScreen(), kUnitParams);
    auto unit = g.screen<ProbeUnit>();
    c.first(*unit);
    c.later(*unit);
    auto done = g.game->of(GameEvent::UNIT_DONE);
    auto replays = g.game->of(GameEvent::UNIT_REPLAY);
    // Both kinds are counted together: a second move of the other kind, such as a replay after
    // credits, would not show in one list alone.
    ASSERT_EQ(done.size() + replays.size(), 1u);
    if (c.type.empty()) EXPECT_EQ(replays.size(), 1u);
    else EXPECT_EQ(doneRecord(done.at(0))->type, c.type);
  }
}

TEST_F(GameFrameTest, ReplayCarriesItsTransitionChoice) {
  auto g = placeScreen(probeScreen(), kUnitParams);
  g.screen<ProbeUnit>()->goReplay(false);
  auto replay = g.game->of(GameEvent::UNIT_REPLAY);
  ASSERT_EQ(replay.size(), 1u);
  auto record = replay[0]->paramsAs<events::GameEventUnitReplayParameter>();
  EXPECT_EQ(record->type, events::GameEventUnitReplayParameter::TYPE_REPLAY);
  EXPECT_FALSE(record->with_transition);
}

TEST_F(GameFrameTest, MovieButtonsStayDisabledUntilTheArrivingCoverHasGone) {
  auto g = placeScreen(probeScreen(), kUnitParams);
  auto unit = g.screen<ProbeUnit>();
  auto next = std::dynamic_pointer_cast<buttons::MovieButton>(unit->getChildByName("next_button"));
  g.stage->tick();
  EXPECT_EQ(unit->init_calls, 1);
  // init() has already run, yet the button ignores the click: the end of the cover, not the
  // creation of the screen, is what enables it.
  EXPECT_FALSE(next->enabled());
  clickOn(*g.stage, 20, 20);
  EXPECT_TRUE(g.game->of(GameEvent::UNIT_DONE).empty());
  g.game->coverGone();
  EXPECT_TRUE(next->enabled());
  EXPECT_EQ(unit->transition_done_calls, 1);
  clickOn(*g.stage, 20, 20);
  clickOn(*g.stage, 20, 20);  // one-time
  auto done = g.game->of(GameEvent::UNIT_DONE);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(doneRecord(done[0])->type, GameEventUnitDoneParameter::TYPE_NEXT);
  EXPECT_EQ(doneRecord(done[0])->next_frame, 5u);
}

TEST_F(GameFrameTest, ACoverThatEndsBeforeCreationEnablesTheButtonsRightAfterIt) {
  auto g = placeScreen(probeScreen(), kUnitParams);
  auto unit = g.screen<ProbeUnit>();
  // The reverse order: the cover ends before the first tick. The hook must wait for creation, so
  // its count stays 0 here and becomes 1 with the tick; if the early notice were lost, the buttons
  // would stay disabled.
  g.game->coverGone();
  EXPECT_EQ(unit->transition_done_calls, 0);
  g.stage->tick();
  EXPECT_EQ(unit->transition_done_calls, 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<buttons::MovieButton>(unit->getChildByName("back_button"))->enabled());
}

TEST_F(GameFrameTest, StandardButtonsRaiseTheirMovesOnce) {
  struct Case {
    const char* name;
    double x;
    // `event` picks the list to read; `type` is compared only for UNIT_DONE, as a replay is
    // checked by its own record.
    std::string event, type;
  };
  const std::vector<Case> cases = {
      {"back_button", 220, GameEvent::UNIT_DONE, GameEventUnitDoneParameter::TYPE_BACK},
      {"credits_button", 420, GameEvent::UNIT_DONE, GameEventUnitDoneParameter::TYPE_CREDITS},
      {"replay_button", 620, GameEvent::UNIT_REPLAY, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = placeScreen(probeScreen(), kUnitParams);
    g.stage->tick();
    g.game->coverGone();
    auto button = std::dynamic_pointer_cast<buttons::MovieButton>(g.screen<ProbeUnit>()->getChildByName(c.name));
    clickOn(*g.stage, c.x, 20);
    EXPECT_FALSE(button->enabled()) << "one-time";
    clickOn(*g.stage, c.x, 20);
    auto moves = g.game->of(c.event);
    ASSERT_EQ(moves.size(), 1u);
    if (c.event == GameEvent::UNIT_DONE) {
      EXPECT_EQ(doneRecord(moves[0])->type, c.type);
      // Only a back move counts steps: the back button sends 1, while the credits move leaves the
      // count at 0.
      EXPECT_EQ(doneRecord(moves[0])->count, c.type == GameEventUnitDoneParameter::TYPE_BACK ? 1u : 0u);
      EXPECT_EQ(doneRecord(moves[0])->transition_no, 4u);
    } else {
      EXPECT_TRUE(moves[0]->paramsAs<events::GameEventUnitReplayParameter>()->with_transition);
    }
  }
}

TEST_F(GameFrameTest, KeptBodiesReplaceTheirPlaceholdersAndTheOthersStay) {
  auto kept = runtime::make<body::Body>();
  // The rotation tells the two sources apart: the kept body takes its x and child index from the
  // placeholder but keeps its own rotation of 10.
  kept->setRotation(10);
  auto g = placeScreen(probeScreen(), kUnitParams, {{5, kept}});
  auto unit = g.screen<ProbeUnit>();
  auto placeholder = unit->getChildByName("char");
  // Read before the tick, because the swap takes the placeholder out of the unit.
  int index = unit->getChildIndex(placeholder.get());
  g.stage->tick();
  auto queries = g.game->of(GameEvent::UNIT_MEMORY);
  ASSERT_EQ(queries.size(), 1u);
  // A single query asks for both frames, including the one of the placeholder nested in the panel.
  EXPECT_EQ(queries[0]->paramsAs<GameEventUnitMemoryParameter>()->requests, (std::vector<uint32_t>{5, 9}));
  EXPECT_EQ(kept->parent(), unit.get());
  EXPECT_EQ(unit->getChildIndex(kept.get()), index);
  EXPECT_EQ(kept->x(), 300);
  EXPECT_EQ(kept->rotation(), 10);
  EXPECT_EQ(placeholder->parent(), nullptr);
  auto panel = std::dynamic_pointer_cast<runtime::DisplayContainer>(unit->getChildByName("panel"));
  EXPECT_NE(panel->getChildByName("doll"), nullptr);  // frame 9 has no kept body
}

// One query per created screen holds here too: the probe screen's lists two frames, this one's
// lists none. Code that waits for the query can therefore count on it.
TEST_F(GameFrameTest, AScreenWithoutPlaceholdersStillAsksWithAnEmptyList) {
  static const runtime::Class& bare = symbol<ProbeUnit>("tests.units::BareScreen", scene({}));
  auto g = placeScreen(bare);
  g.stage->tick();
  auto queries = g.game->of(GameEvent::UNIT_MEMORY);
  ASSERT_EQ(queries.size(), 1u);
  auto query = queries[0]->paramsAs<GameEventUnitMemoryParameter>();
  EXPECT_EQ(query->type, GameEventUnitMemoryParameter::TYPE_QUERY);
  EXPECT_TRUE(query->requests.empty());
  EXPECT_TRUE(g.screen<ProbeUnit>()->replaceableBodies().empty());
}

TEST_F(GameFrameTest, TaggedClipsAreCachedWhileTheScreenIsShown) {
  auto g = placeScreen(probeScreen(), kUnitParams);
  auto unit = g.screen<ProbeUnit>();
  // The pointer is kept across the removal, since the clip is detached with its screen and could
  // no longer be found by name.
  auto cached = unit->getChildByName("bg_cache");
  g.stage->tick();
  EXPECT_TRUE(cached->cacheAsBitmap());
  EXPECT_FALSE(unit->getChildByName("next_button")->cacheAsBitmap());
  g.game->removeChild(unit);  // the screen leaves: destroyed
  EXPECT_FALSE(cached->cacheAsBitmap());
  EXPECT_EQ(cached->parent(), nullptr);
}

TEST_F(GameFrameTest, ConstructionStopsEffectsButNotTheMusic) {
  auto& manager = sound::SoundManager::singleton();
  // The music lasts 2000 ms and the test lets no time pass, so a sound that is silent at the end
  // was stopped and did not run out.
  manager.addMusic(sound::testing::librarySound("Music", 2000), 0.6);
  manager.setMusic("Music");
  // "Click" is not added in this test; it relies on the button sounds registered in SetUp().
  manager.playSound("Click");
  // The result is dropped on purpose: no tick follows, so the effects must stop during
  // construction and not at creation.
  placeScreen(probeScreen(), kUnitParams);
  EXPECT_FALSE(manager.getSound("Click")->playing());
  EXPECT_TRUE(manager.getMusic("Music")->playing());
}

TEST_F(GameFrameTest, ALoopInTheNextFrameIsAFatalDesignError) {
  auto g = placeScreen(probeScreen(), kUnitParams);
  using events::GameEventUnitErrorParameter;
  // The event is raised on the game, yet the report has to name the screen's symbol and its
  // parameter, as that is where a designer would correct the value.
  g.game->dispatchEvent(std::make_shared<GameEvent>(
      GameEvent::UNIT_ERROR, std::make_shared<GameEventUnitErrorParameter>(GameEventUnitErrorParameter::TYPE_NEXT_FRAME)));
  ASSERT_GE(lines().size(), 2u);
  EXPECT_EQ(lines()[0],
            R"(>>> Error [Type: Design] [Code: 104] Unit of type "tests.units::ProbeScreen" has a component parameter named "next_frame" that has an invalid value.)");
  // The fixture records the exit request instead of ending the process, so the checks after a
  // fatal error still run.
  EXPECT_EQ(exit_requests.size(), 1u);
}

// The zone comes from the class and not from the symbol: "tests.units::Title" still gives
// "titlescreen", and "tests.units::CreditsScreen" gives "credits".
TEST_F(GameFrameTest, ScreensNameTheirZones) {
  auto title = placeScreen(symbol<TitleScreen>("tests.units::Title", scene({})));
  auto credits = placeScreen(symbol<Credits>("tests.units::CreditsScreen", scene({})));
  EXPECT_EQ(title.screen<TitleScreen>()->zone().toString(), "titlescreen");
  EXPECT_EQ(credits.screen<Credits>()->zone().toString(), "credits");
}

}  // namespace
}  // namespace game_engine::units
