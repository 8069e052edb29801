/*
 * Runs one complete move between two screens through the real game entity instead of a recording
 * test game. The fixture builds a document whose game timeline holds a title, an end screen and a
 * transition, and places it on a stage. The test then clicks the title's button and ticks until
 * the game stands on the end screen, is created and has its buttons enabled. Unlike with a test
 * game, nobody announces the end of the cover by hand.
 */
#include <gtest/gtest.h>

#include "game_engine/FlowFixtures.h"
#include "game_engine/body/ReplaceableBody.h"
#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/buttons/MovieButton.h"
#include "game_engine/elements/Transition.h"
#include "game_engine/entity/Animation.h"
#include "game_engine/main/Game.h"
#include "game_engine/units/EndScreen.h"
#include "game_engine/units/TitleScreen.h"
#include "game_engine/units/UnitFixtures.h"
#include "runtime/platform/Console.h"

namespace game_engine::units {
namespace {

using game_engine::testing::buttonSymbol;
using game_engine::testing::Placed;
using game_engine::testing::symbol;

// The road of one next move through the real game entity: title (frame 1) to end screen
// (frame 3), no cover; the end screen's buttons wait for the end of the transition.
class GameRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Console::setSink([](const std::string&) {});
    game_engine::testing::registerButtonSounds();
    const runtime::Class& movie = buttonSymbol<buttons::MovieButton>("Movie");
    const runtime::Class& title =
        symbol<TitleScreen>("tests.road::Title", game_engine::testing::scene({Placed{&movie, "next_button", 0, 0}}));
    const runtime::Class& end = symbol<EndScreen>(
        "tests.road::End", game_engine::testing::scene({Placed{&movie, "back_button", 0, 0},
                                                        Placed{&body::ReplaceableBody::classInfo(), "char", 50, 60, {{"unit", 1}}}}));
    using namespace tests::flow;
    auto transition = TimelineBuilder(2)
                          .source(1, placement<entity::Animation>("cover_anim", animationHolding(coverFrames(6, 3))))
                          .key(2, 1, at(1, 1))
                          .build();
    // Both screens get the same instance name, so a lookup of "unit" finds whichever one the game
    // currently shows. The class is held by pointer and instantiated at each placement.
    auto unitSource = [](const runtime::Class* cls, std::vector<std::pair<std::string, runtime::Value>> params) {
      runtime::PlacementSource s;
      s.make = [cls] { return std::dynamic_pointer_cast<runtime::DisplayObject>(cls->instantiate()); };
      s.name = "unit";
      s.params = std::move(params);
      return s;
    };
    // The title's next_frame of 3 has to match the frame at which the end screen is keyed.
    auto frames = TimelineBuilder(3)
                      .source(1, unitSource(&title, {{"next_frame", 3}, {"through_LS", false}}))
                      .key(1, 1, at(1, 1))
                      .source(3, unitSource(&end, {}))
                      .key(3, 1, at(3, 1))
                      .source(100, placement<elements::Transition>("transition", transition))
                      .key(1, 3, at(100, 10))
                      .build();
    stage = runtime::Stage::create();
    document = unbuilt<runtime::Clip>(
        TimelineBuilder(1).source(1, placement<main::Game>("game", frames)).key(1, 1, at(1, 1)).build(), "document");
    stage->placeDocument(document);
    // The game can be looked up only after the document is placed. A failed lookup leaves null,
    // which the test checks first.
    game = std::dynamic_pointer_cast<main::Game>(document->getChildByName("game"));
  }
  void TearDown() override { runtime::Console::setSink(nullptr); }

  // Gives null when there is no unit or no such button, so the lookup can be repeated while the
  // screens change.
  std::shared_ptr<buttons::MovieButton> button(const std::string& name) const {
    auto unit = std::dynamic_pointer_cast<runtime::DisplayContainer>(game->getChildByName("unit"));
    return unit ? std::dynamic_pointer_cast<buttons::MovieButton>(unit->getChildByName(name)) : nullptr;
  }

  runtime::StagePtr stage;
  runtime::ClipPtr document;
  std::shared_ptr<main::Game> game;
};

TEST_F(GameRoadTest, NextOnTheTitleLeadsToTheEndScreenWhoseButtonsWaitForTheTransition) {
  ASSERT_NE(game, nullptr);
  stage->tick();
  stage->tick();
  auto next = button("next_button");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->enabled());  // the first unit hears the end of a transition without cover
  stage->pointerMove(20, 20);
  stage->pointerDown();
  stage->pointerUp();
  // The number of ticks the move takes is left open up to 3, so the test does not depend on the
  // exact frame of the jump.
  for (int i = 0; i < 3 && game->currentFrame() != 3; ++i) stage->tick();
  EXPECT_EQ(game->currentFrame(), 3);
  auto end = std::dynamic_pointer_cast<EndScreen>(game->getChildByName("unit"));
  ASSERT_NE(end, nullptr);
  stage->tick();
  EXPECT_TRUE(end->created());
  // Creation comes first and the end of the transition later, so the button is checked only after
  // some further ticks.
  for (int i = 0; i < 3; ++i) stage->tick();
  EXPECT_TRUE(button("back_button")->enabled());
  // The title handed on no body: the placeholder stays.
  EXPECT_NE(end->getChildByName("char"), nullptr);
}

}  // namespace
}  // namespace game_engine::units
