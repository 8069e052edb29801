/*
 * Runs the game on a stage with a unit on each of its seven frames and checks which units are
 * built, which frame is shown and what the game answers. The fixture speaks for the unit: its
 * helpers dispatch bubbling events from the current unit, and the game's replies come back as
 * events that do not bubble. Each unit writes to a shared journal when it is built and when it has
 * arrived, so the log shows the order of both. A move with transition number 0 is finished when
 * the helper returns, while a move behind a cover needs ticks.
 */
#include "game_engine/main/Game.h"

#include <gtest/gtest.h>

#include "game_engine/FlowFixtures.h"
#include "game_engine/body/Body.h"
#include "game_engine/elements/Transition.h"
#include "game_engine/events/GameEventGameFrameErrorParamater.h"
#include "game_engine/events/GameEventTransitionParameter.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "game_engine/events/GameEventUnitErrorParameter.h"
#include "game_engine/events/GameEventUnitMemoryParameter.h"
#include "game_engine/events/GameEventUnitReplayParameter.h"
#include "game_engine/events/GameEventUnitSelectParameter.h"
#include "runtime/platform/Clock.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/ProgramExit.h"

using game_engine::body::Body;
using game_engine::body::BodyPtr;
using game_engine::elements::Transition;
using game_engine::entity::Entity;
using game_engine::main::Game;
using namespace game_engine::events;
using namespace tests::flow;

namespace gametest {

// Points to the log of the running test. TearDown sets it to null, because the log ends with the
// fixture; note then drops its line.
std::vector<std::string>* journal = nullptr;
void note(const std::string& line) {
  if (journal) journal->push_back(line);
}

// A unit that notes when it is built and when the cover that brought it has gone.
class ProbeUnit : public Entity {
  RT_OBJECT(ProbeUnit, Entity)

  void construct() override {
    Entity::construct();
    // The number is read once, while the parent still stands on the frame that brought this unit,
    // so later notes name that frame even after the parent has moved. The parent must be a Clip,
    // as the cast is not checked.
    frame = static_cast<runtime::Clip*>(parent())->currentFrame();
    note("build " + std::to_string(frame));
    // The unit listens on its parent, so a unit that has been replaced may still be called;
    // onTransition has to allow for that.
    listenWhileVisible(parent(), GameEvent::TRANSITION, runtime::fn(this, &ProbeUnit::onTransition));
  }
  void onTransition(const std::shared_ptr<GameEvent>& event) {
    // A unit that was taken off before it was ever created (a replay passing through frame 1,
    // or the sender of a move made at once) is not shown any more.
    if (!stage()) return;
    // Other kinds of transition event also come through here; only the one that ends a move is
    // noted.
    auto p = event->paramsAs<GameEventTransitionParameter>();
    if (p && p->type == GameEventTransitionParameter::TYPE_DONE) note("arrived " + std::to_string(frame));
  }
  int frame = 0;
};

RT_REGISTER(ProbeUnit, "tests.game")

}  // namespace gametest

using gametest::ProbeUnit;

namespace {

// The tests use frame 1 as the title, 2 as the credits, 3 as the level select and 4 upwards for
// units of play.
constexpr int UNIT_FRAMES = 7;
constexpr uint32_t COVER = 2;  // the transition frame with a single-clip cover

// Frame 1 stays empty and the cover lies on frame 2, the number in COVER.
TimelinePtr transitionFrames() {
  return TimelineBuilder(2)
      .source(1, placement<game_engine::entity::Animation>("cover_anim", animationHolding(coverFrames(6, 3))))
      .key(2, 1, at(1, 1))
      .build();
}

TimelinePtr gameFrames(bool with_transition) {
  TimelineBuilder b(UNIT_FRAMES);
  // Each frame has a source of its own, so a move to another frame builds a new unit, though all
  // have the instance name "unit".
  for (int f = 1; f <= UNIT_FRAMES; ++f) b.source(f, placement<ProbeUnit>("unit")).key(f, 1, at(f, 1));
  // The transition spans all seven frames under one id, so it stays in place while the units below
  // it change. Its id 100 keeps clear of the unit ids 1 to 7.
  if (with_transition)
    b.source(100, placement<Transition>("transition", transitionFrames())).key(1, UNIT_FRAMES, at(100, 10));
  return b.build();
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The empty sink keeps the output quiet, while the capture holds the lines that some tests
    // read back.
    runtime::Console::setSink([](const std::string&) {});
    runtime::Console::startCapture();
    runtime::ProgramExit::reset();
    // The statuses are collected so that a test can check a fatal error. The handler refers to
    // this fixture, so TearDown has to remove it.
    runtime::ProgramExit::setHandler([this](int status) { exits.push_back(status); });
    gametest::journal = &log;
  }
  void TearDown() override {
    gametest::journal = nullptr;
    runtime::Console::stopCapture();
    runtime::Console::setSink(nullptr);
    runtime::ProgramExit::setHandler(nullptr);
    runtime::ProgramExit::reset();
    runtime::Clock::useVirtualTime(true);
  }

  // The document holds the game on both of its frames.
  void buildGame(bool with_transition = true) {
    stage = runtime::Stage::create();
    document = unbuilt<runtime::Clip>(
        TimelineBuilder(2).source(1, placement<Game>("game", gameFrames(with_transition))).key(1, 2, at(1, 1)).build(),
        "document");
    stage->placeDocument(document);
    // The game can be looked up only after the document is placed. Its first unit is built by
    // then, so answers given during building would not reach the listeners below.
    game = std::dynamic_pointer_cast<Game>(document->getChildByName("game"));
    game->addEventListener(GameEvent::UNIT_SELECT, runtime::fn([this](std::shared_ptr<GameEvent> e) { heard(e); }));
    game->addEventListener(GameEvent::UNIT_MEMORY, runtime::fn([this](std::shared_ptr<GameEvent> e) { heard(e); }));
    game->addEventListener(GameEvent::UNIT_ERROR, runtime::fn([this](std::shared_ptr<GameEvent> e) { heard(e); }));
    game->addEventListener(GameEvent::GAME_FRAME_ERROR, runtime::fn([this](std::shared_ptr<GameEvent> e) { heard(e); }));
  }
  // Answers are dispatched by the game on itself, without bubbling.
  void heard(const std::shared_ptr<GameEvent>& e) {
    // A query sent by a unit bubbles through the game and reaches these listeners too. Without
    // this test a select query would leave two entries, itself and the answer, and selectQuery
    // would return null.
    if (!e->bubbles()) answers.push_back(e);
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  // Looked up afresh on each call, as a move or a replay can put another unit in its place.
  std::shared_ptr<ProbeUnit> unit() const { return std::dynamic_pointer_cast<ProbeUnit>(game->getChildByName("unit")); }

  // What a unit sends up.
  void send(const std::string& type, std::shared_ptr<GameEventParameter> params) {
    // The last argument makes the event bubble, which is how it gets from the unit to the game
    // above it.
    unit()->dispatchEvent(std::make_shared<GameEvent>(type, std::move(params), true));
  }
  // With the default cover of 0 the move is made at once, before this call returns.
  void next(uint32_t next_frame, bool through_ls = false, BodyPtr body = nullptr, uint32_t cover = 0) {
    auto p = std::make_shared<GameEventUnitDoneParameter>(GameEventUnitDoneParameter::TYPE_NEXT);
    p->next_frame = next_frame;
    p->through_LS = through_ls;
    p->body = std::move(body);
    p->transition_no = cover;
    send(GameEvent::UNIT_DONE, p);
  }
  void back(uint32_t count) {
    auto p = std::make_shared<GameEventUnitDoneParameter>(GameEventUnitDoneParameter::TYPE_BACK);
    p->count = count;
    send(GameEvent::UNIT_DONE, p);
  }
  // The pointer counts levels from 0, so choose(0) enters level 1. It is signed, so a test can
  // also send -1.
  void choose(int32_t pointer) {
    auto p = std::make_shared<GameEventUnitSelectParameter>(GameEventUnitSelectParameter::TYPE_SELECTED);
    p->pointer = pointer;
    send(GameEvent::UNIT_SELECT, p);
  }
  void replay(bool with_transition) {
    auto p = std::make_shared<GameEventUnitReplayParameter>(GameEventUnitReplayParameter::TYPE_REPLAY);
    p->with_transition = with_transition;
    send(GameEvent::UNIT_REPLAY, p);
  }
  std::shared_ptr<GameEventUnitSelectParameter> selectQuery(runtime::ValueList body_frames = {}) {
    auto q = std::make_shared<GameEventUnitSelectParameter>(GameEventUnitSelectParameter::TYPE_QUERY);
    q->body_frames = std::move(body_frames);
    // Older answers are dropped so that the count below concerns this query alone; anything but
    // exactly one answer gives null.
    answers.clear();
    send(GameEvent::UNIT_SELECT, q);
    return answers.size() == 1 ? answers[0]->paramsAs<GameEventUnitSelectParameter>() : nullptr;
  }

  runtime::StagePtr stage;
  std::shared_ptr<runtime::Clip> document;
  std::shared_ptr<Game> game;
  std::vector<std::string> log;
  std::vector<std::shared_ptr<GameEvent>> answers;
  std::vector<int> exits;
};

}  // namespace

TEST_F(GameTest, TheFirstUnitArrivesOneTickAfterTheGameIsBuiltWithoutACover) {
  buildGame();
  EXPECT_FALSE(document->isPlaying()) << "the document stays on the game's frame";
  EXPECT_FALSE(game->isPlaying());
  EXPECT_EQ(log, (std::vector<std::string>{"build 1"}));
  // Building the unit belongs to placing the document, but its arrival is announced only by the
  // next tick.
  tick();
  EXPECT_EQ(log, (std::vector<std::string>{"build 1", "arrived 1"}));
  // Ten more ticks must add nothing: the arrival is announced once.
  tick(10);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(GameTest, ANextMoveBehindACoverChangesTheUnitAtFullCoverAndAnnouncesTheEnd) {
  buildGame();
  tick();
  log.clear();
  next(4, false, nullptr, COVER);
  EXPECT_EQ(game->currentFrame(), 1) << "the old unit stays until the screen is covered";
  // The cover starts on its first frame, so two ticks bring it to the third, where the unit is
  // changed.
  tick();
  EXPECT_TRUE(log.empty());
  tick();  // the cover announces "fill" on its third frame
  EXPECT_EQ(log, (std::vector<std::string>{"build 4"}));
  EXPECT_EQ(game->currentFrame(), 4);
  EXPECT_EQ(game->transitionNo(), COVER);
  // The rest of the cover runs out here, and only then does the new unit hear that it has arrived.
  tick(10);
  EXPECT_EQ(log, (std::vector<std::string>{"build 4", "arrived 4"}));
}

TEST_F(GameTest, BackMovesEndOnTheFirstFrameInLevelZeroAndOnTheLevelSelectAbove) {
  buildGame();
  next(4);
  ASSERT_EQ(game->currentFrame(), 4);
  // The path is frames 1 and 4, so the first step reaches frame 1 and the other two find nothing
  // left to remove.
  back(3);
  EXPECT_EQ(game->currentFrame(), 1) << "the state keeps answering the first frame";
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"build 1", "arrived 1"}));
  EXPECT_EQ(game->state().indexStacks()[0], (std::vector<uint32_t>{0}));

  // Frame 4 was visited before, but the back move took it off the path, so opening a level there
  // is no loop.
  next(4, true);  // opens level 1 at frame 4
  ASSERT_EQ(game->currentFrame(), 3);
  choose(0);
  ASSERT_EQ(game->currentFrame(), 4);
  // Frame 4 is the only entry on the level's stack, so the first step back already leads to the
  // level select.
  back(3);
  EXPECT_EQ(game->currentFrame(), 3) << "the first unit of a level leads back to the level select";
}

TEST_F(GameTest, NextWithoutANextFrameGoesToTheLevelSelect) {
  buildGame();
  next(0, false);
  EXPECT_EQ(game->currentFrame(), 3);
  EXPECT_TRUE(game->state().ls_state);
}

TEST_F(GameTest, ReplayRebuildsTheUnitThroughFrameOneExceptOnFrameOne) {
  buildGame();
  next(5);
  log.clear();
  replay(false);
  // Going to the frame already shown would build nothing, so the replay passes through frame 1.
  // The unit built there is off the stage again before the arrival is announced, so it notes only
  // its building.
  EXPECT_EQ(log, (std::vector<std::string>{"build 1", "build 5", "arrived 5"}));
  EXPECT_EQ(game->currentFrame(), 5);

  back(1);
  ASSERT_EQ(game->currentFrame(), 1);
  // Kept to show that the replay leaves the same object in place: on frame 1 there is no detour
  // that would rebuild it.
  auto title = unit();
  log.clear();
  replay(false);
  EXPECT_EQ(log, (std::vector<std::string>{"arrived 1"})) << "nothing was built";
  EXPECT_EQ(unit(), title);
}

TEST_F(GameTest, ReplayUsesTheCoverOfTheLastUnitDone) {
  buildGame();
  replay(true);  // no unit-done yet: number 0, at once
  EXPECT_EQ(log, (std::vector<std::string>{"build 1", "arrived 1"}));
  next(5, false, nullptr, COVER);
  // Lets the cover of the move finish, so that the lines below come from the replay alone.
  tick(20);
  log.clear();
  replay(true);
  EXPECT_TRUE(log.empty()) << "waits for the cover";
  // The screen is fully covered on the second of these ticks; the cover is still running after the
  // third, so there is no arrival yet.
  tick(3);
  EXPECT_EQ(log, (std::vector<std::string>{"build 1", "build 5"}));
}

TEST_F(GameTest, SelectQueryAnswersThePointerAndOneBodyPerOpenedLevel) {
  buildGame();
  auto none = selectQuery();
  ASSERT_TRUE(none);
  EXPECT_EQ(none->type, GameEventUnitSelectParameter::TYPE_ANSWER);
  // Before any level is opened there is nothing to point at, which is answered with -1.
  EXPECT_EQ(none->pointer, -1);
  EXPECT_TRUE(none->mem_bodies.empty());

  auto a = runtime::make<Body>(), b = runtime::make<Body>(), c = runtime::make<Body>();
  next(4, true, a);  // level 1 opens at 4; frame 1 keeps body a
  choose(0);
  next(5, false, b);  // frame 4 keeps b
  next(0, false, c);  // frame 5 keeps c; level 1 is the newest and has no next: all done
  ASSERT_TRUE(game->state().all_done);
  // Only one level is open, so only the first entry, 0, is used and the 4 after it has no effect.
  auto done = selectQuery({0, 4});
  ASSERT_TRUE(done);
  // The pointer is -1 again although a level is open, because all levels are done.
  EXPECT_EQ(done->pointer, -1);
  ASSERT_EQ(done->mem_bodies.size(), 1u);
  EXPECT_EQ(done->mem_bodies[0], c) << "a choice naming no frame shows the body the level was left with";

  auto by_frame = selectQuery({4});
  ASSERT_EQ(by_frame->mem_bodies.size(), 1u);
  EXPECT_EQ(by_frame->mem_bodies[0], b) << "the very object, not a copy";
  auto missing = selectQuery({runtime::Value()});
  ASSERT_EQ(missing->mem_bodies.size(), 1u);
  EXPECT_EQ(missing->mem_bodies[0], nullptr) << "a missing frame number names no body";
}

TEST_F(GameTest, SelectQueryPointsAtTheNewestOpenLevel) {
  buildGame();
  next(4, true);
  auto open = selectQuery();
  ASSERT_TRUE(open);
  // Level 1 is the newest and still to be finished, and its position counted from 0 is 0.
  EXPECT_EQ(open->pointer, 0);
  ASSERT_EQ(open->mem_bodies.size(), 1u);
  EXPECT_EQ(open->mem_bodies[0], nullptr) << "level 1 was never left";
}

TEST_F(GameTest, MemoryQueryAnswersTheKeptBodiesInRequestOrder) {
  buildGame();
  auto kept = runtime::make<Body>();
  next(5);
  next(6, false, kept);  // frame 5's unit hands its body on
  auto q = std::make_shared<GameEventUnitMemoryParameter>(GameEventUnitMemoryParameter::TYPE_QUERY);
  // Frame 5 was left with a body and frame 9 was never reached, so the second answer must be null
  // and must keep its place.
  q->requests = {5, 9};
  answers.clear();
  send(GameEvent::UNIT_MEMORY, q);
  ASSERT_EQ(answers.size(), 1u);
  auto reply = answers[0]->paramsAs<GameEventUnitMemoryParameter>();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->type, GameEventUnitMemoryParameter::TYPE_ANSWER);
  EXPECT_EQ(reply->bodies, (std::vector<BodyPtr>{kept, nullptr}));
}

TEST_F(GameTest, ChoosingALevelNotOpenedRaisesTheGameFrameErrorAndStartsNothing) {
  buildGame();
  next(4, true);
  ASSERT_EQ(game->currentFrame(), 3);
  log.clear();
  // Only level 1 is open, so 0 is the one valid pointer; 1 lies just above it and -1 just below.
  for (int32_t pointer : {1, -1}) {
    answers.clear();
    choose(pointer);
    ASSERT_EQ(answers.size(), 1u) << pointer;
    EXPECT_EQ(answers[0]->type(), GameEvent::GAME_FRAME_ERROR);
    EXPECT_EQ(answers[0]->params->type, GameEventGameFrameErrorParamater::TYPE_SELECT);
  }
  EXPECT_EQ(game->currentFrame(), 3);
  EXPECT_TRUE(log.empty());
}

TEST_F(GameTest, ALoopingNextMoveRaisesTheUnitErrorAndStillMoves) {
  buildGame();
  next(4);
  next(5);
  answers.clear();
  // The path is frames 1, 4 and 5. The state refuses the move, but the game reports the error and
  // shows frame 4 all the same.
  next(4);  // frame 4 is on the path
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]->type(), GameEvent::UNIT_ERROR);
  EXPECT_EQ(answers[0]->params->type, GameEventUnitErrorParameter::TYPE_NEXT_FRAME);
  EXPECT_EQ(game->currentFrame(), 4);
}

TEST_F(GameTest, CreditsAreShownAndBackReturnsToTheTitle) {
  buildGame();
  auto p = std::make_shared<GameEventUnitDoneParameter>(GameEventUnitDoneParameter::TYPE_CREDITS);
  send(GameEvent::UNIT_DONE, p);
  EXPECT_EQ(game->currentFrame(), 2);
  // Credits asked for from the credits: the state refuses the loop; the game says so and
  // shows the credits afresh.
  log.clear();
  send(GameEvent::UNIT_DONE, p);
  EXPECT_EQ(runtime::Console::lines().back(), "[Game] Warning: The credits are already on the current path");
  // The credits are rebuilt by way of frame 1, as in a replay, so the first line is the building
  // of that frame's unit.
  EXPECT_EQ(log.front(), "build 1");
  EXPECT_EQ(game->currentFrame(), 2);
  // The refused move added nothing to the path, so a single step back is enough to reach the
  // title.
  back(1);
  EXPECT_EQ(game->currentFrame(), 1);
}

TEST_F(GameTest, AGameWithoutATransitionIsAFatalError) {
  buildGame(false);
  // The fatal error ends in a request to exit with status 1, which the handler from SetUp records.
  EXPECT_EQ(exits, (std::vector<int>{1}));
  const auto& lines = runtime::Console::lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("Transition"), std::string::npos) << lines[0];
}
