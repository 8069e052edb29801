#include <gtest/gtest.h>

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/elements/Transition.h"
#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/global/Globals.h"
#include "game_engine/main/Game.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/sound/SoundTestSupport.h"
#include "game_engine/units/LevelFixtures.h"
#include "game_engine/units/Unit.h"
#include "game_engine/units/UnitFixtures.h"

namespace tests::levels {

// A unit of the route whose moves the test makes; it hands on the body it is given.
class RouteUnit : public game_engine::units::Unit {
  RT_OBJECT(RouteUnit, game_engine::units::Unit)
  void next(const game_engine::body::BodyPtr& body = nullptr) { goNext(body); }
  void back() { goBack(); }
};
RT_REGISTER(RouteUnit, "tests.levels")

namespace {

using game_engine::body::BodyPtr;
using game_engine::main::Game;
using game_engine::units::LevelSelect;
using runtime::TimelineBuilder;
using tests::flow::at;
using tests::flow::placement;

constexpr uint32_t COVER = 2;  // the transition frame with a single-clip cover

// Frames: 1 title, 2 credits, 3 level select, 4 to 7 units A to D. Title leads to 4; A to 5
// through the level select; B to 6; C to 7 through the level select; D to the level select.
// The level select offers three choices: 1 unlocks through an Animation that announces
// "sound", 2 through a plain clip, 3 through an Animation; no level 3 is ever opened.
TimelinePtr routeFrames() {
  TimelineBuilder b(7);
  auto unit = [&b](int frame, uint32_t next, bool through_ls) {
    b.source(frame, placement<RouteUnit>("unit", nullptr,
                                         {{"transition_no", COVER}, {"next_frame", next}, {"through_LS", through_ls}}))
        .key(frame, 1, at(frame, 1));
  };
  unit(1, 4, false);
  b.source(2, placement<RouteUnit>("unit")).key(2, 1, at(2, 1));
  unit(4, 5, true);
  unit(5, 6, false);
  unit(6, 7, true);
  unit(7, 0, false);
  const runtime::Class& screen = game_engine::testing::symbol<LevelSelect>(
      "tests.levels::RouteLevelSelect", screenFrames({{&choiceSymbol(Unlock::Animation), 1},
                                                      {&choiceSymbol(Unlock::PlainClip), 2},
                                                      {&choiceSymbol(Unlock::Animation), 3}}));
  runtime::PlacementSource select;
  select.make = [&screen] { return std::dynamic_pointer_cast<runtime::DisplayObject>(screen.instantiate()); };
  select.name = "unit";
  select.params = {{"transition_no", COVER}};
  select.description = "test level select";
  b.source(3, select).key(3, 1, at(3, 1));
  TimelinePtr cover = TimelineBuilder(2)
                          .source(1, placement<game_engine::entity::Animation>(
                                         "cover_anim", tests::flow::animationHolding(tests::flow::coverFrames(6, 3))))
                          .key(2, 1, at(1, 1))
                          .build();
  b.source(100, placement<game_engine::elements::Transition>("transition", cover)).key(1, 7, at(100, 10));
  return b.build();
}

class LevelSelectRunTest : public tests::error::ConsoleAndExitFixture {
 protected:
  void SetUp() override {
    ConsoleAndExitFixture::SetUp();
    game_engine::global::Globals::reset();
    game_engine::testing::registerButtonSounds();
    sounds().addSound(game_engine::sound::testing::librarySound("Unlock", 5000));
    stage = runtime::Stage::create();
    document = tests::flow::unbuilt<runtime::Clip>(
        TimelineBuilder(1).source(1, placement<Game>("game", routeFrames())).key(1, 1, at(1, 1)).build(), "document");
    stage->placeDocument(document);
    game = std::dynamic_pointer_cast<Game>(document->getChildByName("game"));
    settle();
  }
  void TearDown() override {
    game_engine::global::Globals::reset();
    ConsoleAndExitFixture::TearDown();
  }
  static game_engine::sound::SoundManager& sounds() { return game_engine::sound::SoundManager::singleton(); }
  // Long enough for a cover (6 frames) and the unlock animations (4 frames) to play out.
  void settle() {
    for (int i = 0; i < 20; ++i) stage->tick();
  }
  std::shared_ptr<RouteUnit> unit() const { return std::dynamic_pointer_cast<RouteUnit>(game->getChildByName("unit")); }
  std::shared_ptr<LevelSelect> levelSelect() const {
    return std::dynamic_pointer_cast<LevelSelect>(game->getChildByName("unit"));
  }
  void next(const BodyPtr& body = nullptr) {
    unit()->next(body);
    settle();
  }
  void back() {
    unit()->back();
    settle();
  }
  void choose(int index) {
    stage->pointerMove(buttonX(index), kButtonY);
    stage->pointerDown();
    stage->pointerUp();
    settle();
  }
  std::vector<int> choiceFrames() const {
    std::vector<int> f;
    for (const auto& choice : levelSelect()->levels()) f.push_back(choice->currentFrame());
    return f;
  }
  // The instance name of the body shown on each choice ("" for none).
  std::vector<std::string> shownBodies() const {
    std::vector<std::string> names;
    for (const auto& choice : levelSelect()->levels()) {
      std::string shown;
      for (const BodyPtr& body : {a, b, b2, c, d})
        if (body->parent() == choice.get()) shown = body->name();
      names.push_back(shown);
    }
    return names;
  }
  bool unlockSounding() const { return sounds().getSound("Unlock")->playing(); }

  runtime::StagePtr stage;
  runtime::ClipPtr document;
  std::shared_ptr<Game> game;
  BodyPtr a = keptBody("A"), b = keptBody("B"), b2 = keptBody("B2"), c = keptBody("C"), d = keptBody("D");
};

TEST_F(LevelSelectRunTest, TheRouteThroughTwoLevelsAndBackWithRealLevelChoices) {
  ASSERT_EQ(game->currentFrame(), 1);
  next();  // row 1: the title
  ASSERT_EQ(game->currentFrame(), 4);

  // Row 2: A opens level 1; its choice unlocks with its animation and sound after the cover.
  next(a);
  ASSERT_EQ(game->currentFrame(), 3);
  EXPECT_EQ(choiceFrames(), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(shownBodies(), (std::vector<std::string>{"", "", ""}));
  EXPECT_TRUE(unlockSounding());

  // Rows 3 to 7: level 1 is B then C; C opens level 2.
  choose(0);
  ASSERT_EQ(game->currentFrame(), 5);
  EXPECT_EQ(game->state().current_level, 1u);
  next(b);
  ASSERT_EQ(game->currentFrame(), 6);
  back();
  ASSERT_EQ(game->currentFrame(), 5);
  next(b2);
  sounds().stopAllSounds();
  next(c);
  ASSERT_EQ(game->currentFrame(), 3);
  // Level 1 is open at once and shows the body it was left with; level 2 unlocks through its
  // plain clip, which plays no sound.
  EXPECT_EQ(choiceFrames(), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(shownBodies(), (std::vector<std::string>{"C", "", ""}));
  EXPECT_FALSE(unlockSounding());

  // Rows 8 and 9: level 2 is D, which ends the levels: every choice unlocks with its animation.
  choose(1);
  ASSERT_EQ(game->currentFrame(), 7);
  next(d);
  ASSERT_EQ(game->currentFrame(), 3);
  EXPECT_TRUE(game->state().all_done);
  EXPECT_EQ(choiceFrames(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(shownBodies(), (std::vector<std::string>{"C", "D", ""}));
  EXPECT_TRUE(unlockSounding());
  EXPECT_TRUE(game_engine::global::Globals::getObject(LevelSelect::GLOBAL_LS_REPLAY).truthy());

  // Rows 10 and 11: back from the first unit of level 1 leads to the level select, which now
  // opens everything at once.
  choose(0);
  ASSERT_EQ(game->currentFrame(), 5);
  sounds().stopAllSounds();
  unit()->back();
  ASSERT_EQ(game->currentFrame(), 5) << "the old unit stays until the screen is covered";
  stage->tick();
  stage->tick();
  ASSERT_EQ(game->currentFrame(), 3);
  stage->tick();  // created, before the cover has gone
  EXPECT_EQ(choiceFrames(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(shownBodies(), (std::vector<std::string>{"C", "D", ""}));
  settle();
  EXPECT_FALSE(unlockSounding());
  EXPECT_TRUE(exit_requests.empty());

  // Choice 3 is open, but no level 3 exists: the game refuses it and the screen ends the run.
  choose(2);
  ASSERT_EQ(exit_requests.size(), 1u);
  EXPECT_EQ(lines()[lines().size() - 2],
            ">>> Error [Type: Internal] [Code: 4] Object of type \"tests.levels::RouteLevelSelect\" transmitted a "
            "parameter named \"select\" that has an invalid value.");
  EXPECT_EQ(game->currentFrame(), 3);
}

}  // namespace
}  // namespace tests::levels
