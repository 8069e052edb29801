/*
 * Places an end screen on a stage of a chosen size, clicks its buttons through the pointer and
 * reads the events the game recorded. The save button yields an output event with the picture's
 * rectangle, and the home button a done event with a back move. Parameters reach the screen
 * through its placement, so each variant needs a screen of its own.
 */
#include "game_engine/units/ConfiguredEndScreen.h"

#include <gtest/gtest.h>

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/buttons/MovieButton.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "game_engine/events/GameEventUnitOutputParameter.h"
#include "game_engine/units/UnitFixtures.h"

namespace game_engine::units {
namespace {

using events::GameEvent;
using game_engine::testing::buttonSymbol;
using game_engine::testing::Placed;
using game_engine::testing::scene;
using game_engine::testing::symbol;
using Params = std::vector<std::pair<std::string, runtime::Value>>;

// The buttons stand 200 px apart: a click at x 20 meets the save button, one at x 220 the home
// button.
const runtime::Class& configuredEnd() {
  static const runtime::Class& c = symbol<ConfiguredEndScreen>(
      "tests.units::ConfiguredEndArt", scene({Placed{&buttonSymbol<buttons::MovieButton>("Movie"), "save_button", 0, 0},
                                              Placed{&buttonSymbol<buttons::MovieButton>("Movie"), "home_but", 200, 0}}));
  return c;
}

struct Placing {
  runtime::StagePtr stage;
  std::shared_ptr<game_engine::testing::TestGame> game;
};

// The tick lets the screen set itself up and coverGone() then reports the cover as ended, so the
// returned screen is ready for clicks.
Placing place(double width, double height, Params params) {
  Placing p;
  p.stage = runtime::Stage::create(width, height);
  p.game = runtime::make<game_engine::testing::TestGame>(scene({Placed{&configuredEnd(), "screen", 0, 0, std::move(params)}}));
  p.stage->addChild(p.game);
  p.stage->tick();
  p.game->coverGone();
  return p;
}

// The press and the release carry no position, so the pointer has to be moved first.
void clickAt(runtime::Stage& stage, double x, double y) {
  stage.pointerMove(x, y);
  stage.pointerDown();
  stage.pointerUp();
}

struct PictureCase {
  const char* what;
  double stage_width, stage_height;
  Params params;
  runtime::Rectangle expected;
};

// Each side is settled on its own: with only save_width 500 on an 800 x 600 stage, the height
// still comes from the stage and the picture is 500 x 600.
TEST(ConfiguredEndScreen, SavesAPictureOfTheStagesOwnSizeUnlessGivenOne) {
  const std::vector<PictureCase> cases = {
      {"a small stage", 800, 600, {}, {0, 0, 800, 600}},
      {"a large stage", 1280, 720, {}, {0, 0, 1280, 720}},
      {"both sizes given", 800, 600, {{"save_width", 400}, {"save_height", 300}}, {0, 0, 400, 300}},
      {"the width given", 800, 600, {{"save_width", 500}}, {0, 0, 500, 600}},
  };
  for (const PictureCase& c : cases) {
    Placing p = place(c.stage_width, c.stage_height, c.params);
    clickAt(*p.stage, 20, 20);
    auto saves = p.game->of(GameEvent::UNIT_OUTPUT);
    ASSERT_EQ(saves.size(), 1u) << c.what;
    auto record = saves[0]->paramsAs<events::GameEventUnitOutputParameter>();
    ASSERT_TRUE(record->rect.has_value()) << c.what;
    EXPECT_EQ(*record->rect, c.expected) << c.what;
  }
}

TEST(ConfiguredEndScreen, TheHomeButtonGoesBackOverTheWholePathOnce) {
  Placing p = place(800, 600, {{"home_button", "home_but"}});
  clickAt(*p.stage, 220, 20);
  clickAt(*p.stage, 220, 20);
  auto done = p.game->of(GameEvent::UNIT_DONE);
  ASSERT_EQ(done.size(), 1u) << "the screen asks for one move";
  auto record = done[0]->paramsAs<events::GameEventUnitDoneParameter>();
  EXPECT_EQ(record->type, events::GameEventUnitDoneParameter::TYPE_BACK);
  // Only a lower bound is checked, so the exact number of steps may change as long as it stays at
  // 100 or more.
  EXPECT_GE(record->count, 100u);

  // The same click on the same button, but without the home_button parameter: the instance name
  // alone gives the button no move.
  Placing without = place(800, 600, {});
  clickAt(*without.stage, 220, 20);
  EXPECT_TRUE(without.game->of(GameEvent::UNIT_DONE).empty()) << "no home button unless named";
}

}  // namespace
}  // namespace game_engine::units
