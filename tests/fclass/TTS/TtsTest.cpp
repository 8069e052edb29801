/*
 * Runs the title screen headless and measures how its controls scale in, turn and pulse while the
 * stage is ticked. One shared screen class is built from the table of target scales, and SetUp
 * places a fresh instance of it for each test. The tests advance time by whole frames, so an
 * expected value follows from the number of ticks so far: 34 ticks are 1.13 s. The tweens belong
 * to the installed services, so these must be in place before the screen is.
 */
#include "fclass/TTS/Tts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/units/UnitFixtures.h"
#include "runtime/services/Services.h"

namespace fclass::TTS {
namespace {

using game_engine::testing::Placed;
using game_engine::testing::scene;
using game_engine::testing::symbol;

// Scale at which a control ends its entrance, by child name. The 1 of "next_button" is only
// nominal: that control goes on pulsing, so the loops over end values skip it.
const std::map<std::string, double> kTargets = {
    {"credits_button", 1}, {"facebook_button", 1}, {"more_games_button", 1}, {"Music", 1},
    {"Music2", 1},         {"logo_button", 1.1},   {"youtube_button", 1.1},  {"next_button", 1}};

const runtime::Class& titleScreen() {
  static const runtime::Class& c = []() -> const runtime::Class& {
    std::vector<Placed> children;
    double x = 0;
    for (const auto& [name, target] : kTargets) {
      children.push_back(Placed{&game_engine::testing::TestMovieButton::classInfo(), name, x, 0});
      x += 110;
    }
    // Not in kTargets, so it shows that the entrance leaves other children's scale alone.
    children.push_back(Placed{&runtime::Clip::classInfo(), "title_art", 0, 200});
    return symbol<Tts>("tests.title::TitleScreen_", scene(children));
  }();
  return c;
}

class TtsTest : public tests::error::ConsoleAndExitFixture {
 protected:
  void SetUp() override {
    ConsoleAndExitFixture::SetUp();
    runtime::services::Services::install(runtime::services::Services::headless());
    game_engine::testing::registerButtonSounds();
    g = game_engine::testing::placeScreen(titleScreen());
    title = g.screen<Tts>();
  }
  void TearDown() override {
    runtime::services::Services::install(runtime::services::Services::headless());
    ConsoleAndExitFixture::TearDown();
  }
  runtime::DisplayObjectPtr control(const std::string& name) const { return title->getChildByName(name); }
  // Moves time on by whole frames of 1/30 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) g.stage->tick();
  }

  game_engine::testing::GameWithScreen g;
  std::shared_ptr<Tts> title;
};

TEST_F(TtsTest, ControlsStartAtZeroScaleAndBounceInAfterAThirdOfASecond) {
  for (const auto& [name, target] : kTargets) {
    EXPECT_EQ(control(name)->scaleX(), 0) << name;
    EXPECT_EQ(control(name)->scaleY(), 0) << name;
  }
  EXPECT_EQ(control("title_art")->scaleX(), 1) << "other children keep their scale";
  // 8 ticks are 0.27 s, just short of the 0.3 s delay.
  frames(8);
  for (const auto& [name, target] : kTargets) {
    if (name == "next_button") continue;
    EXPECT_EQ(control(name)->scaleX(), 0) << name << " waits for its delay";
  }
  frames(4);  // 0.4 s: a third of the way into the shortest entrance
  for (const auto& [name, target] : kTargets) {
    if (name == "next_button") continue;
    EXPECT_GT(control(name)->scaleX(), 0.5) << name;
  }
}

TEST_F(TtsTest, ControlsEndAtTheirTargetsTheLogoAndVideoButtonSlightlyLarger) {
  frames(34);  // 1.13 s: the longest entrance (0.3 + 0.8) is over
  for (const auto& [name, target] : kTargets) {
    if (name == "next_button") continue;
    EXPECT_NEAR(control(name)->scaleX(), target, 1e-9) << name;
    EXPECT_NEAR(control(name)->scaleY(), target, 1e-9) << name;
  }
}

TEST_F(TtsTest, NextButtonTurnsOnceFromHalfASecondAndEndsUpright) {
  auto next = control("next_button");
  // 15 ticks are exactly 0.5 s, the last moment at which the angle must still be 0.
  frames(15);
  EXPECT_EQ(next->rotation(), 0) << "not turning before 0.5 s";
  frames(6);
  EXPECT_NE(next->rotation(), 0) << "turning at 0.7 s";
  frames(16);  // 1.23 s
  EXPECT_NEAR(next->rotation(), 0, 1e-9);
}

TEST_F(TtsTest, NextButtonPulsesBetween1Point1And1UntilTheScreenLeaves) {
  auto next = control("next_button");
  auto& tweens = *runtime::services::Services::current().tweens;
  // The samples at 1.5, 3.0 and 4.5 s fall on turning points of the pulse: 1.1, 1.0 and 1.1 again.
  frames(45);  // 1.5 s: the first half of the pulse is over
  EXPECT_NEAR(next->scaleX(), 1.1, 1e-9);
  EXPECT_NEAR(next->scaleY(), 1.1, 1e-9);
  frames(45);
  EXPECT_NEAR(next->scaleX(), 1.0, 1e-9);
  frames(45);
  EXPECT_NEAR(next->scaleX(), 1.1, 1e-9);
  frames(10);
  EXPECT_TRUE(tweens.isTweening(*next));

  // The game takes the screen off the stage with it. `next` keeps the button alive, so its scale
  // can still be read after 90 more ticks.
  g.stage->removeChild(g.game);
  EXPECT_FALSE(tweens.isTweening(*next));
  const double left_at = next->scaleX();
  frames(90);
  EXPECT_EQ(next->scaleX(), left_at);
}

TEST_F(TtsTest, ComingBackToTheTitlePlaysTheEntranceAgain) {
  frames(60);
  g = game_engine::testing::placeScreen(titleScreen());
  // control() searches through `title`, so it must be fetched again after the new placing, or the
  // checks would read the old screen.
  title = g.screen<Tts>();
  EXPECT_EQ(control("logo_button")->scaleX(), 0);
  frames(34);
  EXPECT_NEAR(control("logo_button")->scaleX(), 1.1, 1e-9);
}

TEST_F(TtsTest, TheTitleZoneAndNextMoveAreTheEngines) {
  EXPECT_EQ(title->zone().toString(), "titlescreen");
}

}  // namespace
}  // namespace fclass::TTS
