/*
 * Checks the endless pulse of a thumb by moving the tweener on by hand. The fixture places a title
 * screen holding one thumb and fetches it by name. The first stage tick creates the thumb and
 * starts its pulse, and each tweens().update() then carries the scale further, so the tests must
 * tick before they update.
 */
#include "game_engine/buttons/PulseThumb.h"

#include <gtest/gtest.h>

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/units/TitleScreen.h"
#include "game_engine/units/UnitFixtures.h"
#include "runtime/services/Services.h"

namespace game_engine::buttons {
namespace {

using game_engine::testing::Placed;
using game_engine::testing::scene;
using game_engine::testing::symbol;

class PulseThumbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the screen is placed, so that the thumb and tweens() use the same tweener.
    runtime::services::Services::install(runtime::services::Services::headless());
    game_engine::testing::registerButtonSounds();
    static const runtime::Class& screen = symbol<units::TitleScreen>(
        "tests.pulse::Title", scene({Placed{&game_engine::testing::buttonSymbol<PulseThumb>("Pulse", 1), "thumb", 0, 0}}));
    g = game_engine::testing::placeScreen(screen);
    thumb = std::dynamic_pointer_cast<PulseThumb>(g.screen<units::TitleScreen>()->getChildByName("thumb"));
  }
  void TearDown() override { runtime::services::Services::install(runtime::services::Services::headless()); }
  static runtime::tween::Tweener& tweens() { return *runtime::services::Services::current().tweens; }

  game_engine::testing::GameWithScreen g;
  std::shared_ptr<PulseThumb> thumb;
};

TEST_F(PulseThumbTest, GrowsAndShrinksWithoutEndWhileEnabled) {
  EXPECT_FALSE(tweens().isTweening(*thumb));
  g.stage->tick();  // created: the first pulse starts
  // Each leg takes 0.6: up to 1.2, back to 1.0, and 0.3 later the third leg is already above 1.0.
  tweens().update(0.6);
  EXPECT_NEAR(thumb->scaleX(), 1.2, 1e-9);
  EXPECT_NEAR(thumb->scaleY(), 1.2, 1e-9);
  tweens().update(0.6);
  EXPECT_NEAR(thumb->scaleX(), 1.0, 1e-9);
  tweens().update(0.3);
  EXPECT_GT(thumb->scaleX(), 1.0);  // growing again
  EXPECT_TRUE(tweens().isTweening(*thumb));
}

TEST_F(PulseThumbTest, WritingEnabledStartsAPulseFromTheScaleOfThatMomentAndADisabledThumbStops) {
  g.stage->tick();
  tweens().update(0.3);
  double now = thumb->scaleX();
  ASSERT_GT(now, 1.0);
  ASSERT_LT(now, 1.2);
  // The new pulse takes the scale over from the running one, which ends without going on.
  thumb->setEnabled(false);
  tweens().update(0.6);
  // Disabling still plays one whole pulse, measured from the scale it found: a thumb caught at 1.1
  // would peak at 1.32 and come back to 1.1, not to 1.0.
  EXPECT_NEAR(thumb->scaleX(), now * 1.2, 1e-9);
  tweens().update(0.6);
  EXPECT_NEAR(thumb->scaleX(), now, 1e-9);
  // Long enough for several more pulses, so an unchanged scale shows that none followed.
  tweens().update(5);
  EXPECT_FALSE(tweens().isTweening(*thumb));
  EXPECT_NEAR(thumb->scaleX(), now, 1e-9);
}

}  // namespace
}  // namespace game_engine::buttons
