/*
 * Drives a real movie button through stage pointer events and checks its clicks, frames, sounds
 * and callbacks. The fixture builds the stage and button, and a string of letters is played as
 * pointer moves, presses and releases. Frame 1 is the normal look, 2 the hover look and 3 the
 * pressed look. Most expectations follow from one rule: a press stays pending until a release over
 * the button, and survives one roll-out but not two.
 */
#include "game_engine/buttons/MovieButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_engine/sound/SoundManager.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Console.h"
#include "game_engine/buttons/ButtonFixtures.h"

namespace game_engine::buttons {
namespace {

using game_engine::testing::TestMovieButton;

// A movie button at (100, 100) on a stage, created by the first tick, counting its clicks.
class MovieButtonTest : public ::testing::Test {
 protected:
  // The sounds are registered before the button is made, and the tick comes last because the
  // button is only created then. The test button is 100 x 50, so at this position it covers x 100
  // to 200 and y 100 to 150.
  void SetUp() override {
    game_engine::testing::registerButtonSounds();
    stage = runtime::Stage::create();
    button = runtime::make<TestMovieButton>();
    button->setPosition(100, 100);
    button->click_function(runtime::fn([this](const runtime::Value&) { ++clicks; }));
    stage->addChild(button);
    stage->tick();
  }

  // i / j: the pointer over the button (two places); o: outside; d: press; u: release.
  void pointer(const std::string& letters) {
    // No tick runs between letters, so an expected frame must be set by the pointer event itself.
    for (char c : letters) {
      if (c == 'i') stage->pointerMove(120, 120);
      if (c == 'j') stage->pointerMove(160, 130);
      if (c == 'o') stage->pointerMove(10, 10);
      if (c == 'd') stage->pointerDown();
      if (c == 'u') stage->pointerUp();
    }
  }

  runtime::StagePtr stage;
  std::shared_ptr<TestMovieButton> button;
  int clicks = 0;
};

struct PointerCase {
  const char* letters;
  int clicks;
  int frame;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in ::testing::Test a
// second time, beside the fixture's.
class MovieButtonSequences : public MovieButtonTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(MovieButtonSequences, GiveTheirClicksAndFrames) {
  pointer(GetParam().letters);
  EXPECT_EQ(clicks, GetParam().clicks) << GetParam().letters;
  EXPECT_EQ(button->currentFrame(), GetParam().frame) << GetParam().letters;
}

// In "idouiu" the first release falls outside and the button doesn't hear it, so the press is
// still pending when the pointer returns and the second release clicks. In "idoioiu" the second
// roll-out spoils the press, so the release gives no click and the hover frame stays. The letters
// also serve as test names, so each row needs its own string.
INSTANTIATE_TEST_SUITE_P(
    Table, MovieButtonSequences,
    ::testing::Values(PointerCase{"i", 0, 2},             // hover
                      PointerCase{"id", 0, 3},            // pressed
                      PointerCase{"idu", 1, 2},           // clicked, still over it
                      PointerCase{"idju", 1, 2},          // moved while inside
                      PointerCase{"ido", 0, 1},           // rolled out while pressed
                      PointerCase{"idoiu", 1, 2},         // out and back in: one click
                      PointerCase{"idoioiu", 0, 2},       // out and in twice: no click
                      PointerCase{"idouiu", 1, 2},        // released outside, completed inside later
                      PointerCase{"idoioiuidu", 1, 2},    // a new press starts afresh
                      PointerCase{"iduu", 1, 2},          // a second release clicks no more
                      PointerCase{"iduo", 1, 1},          // left after the click
                      PointerCase{"oduiu", 0, 2}),        // pressed outside, released inside
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.letters); });

// After "idu" an ordinary button would show frame 2, as the pointer is still over it; this one is
// disabled by its click and goes to frame 1.
TEST_F(MovieButtonTest, OneTimeButtonClicksOnceAndShowsItsNormalFrame) {
  button->one_time(true);
  pointer("idu");
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->enabled());
  EXPECT_EQ(button->currentFrame(), 1);
  pointer("du");
  EXPECT_EQ(clicks, 1);
}

TEST_F(MovieButtonTest, DisabledButtonShowsFrameOneAndIgnoresThePointer) {
  pointer("i");
  button->setEnabled(false);
  EXPECT_EQ(button->currentFrame(), 1);
  EXPECT_FALSE(button->mouseEnabled());
  EXPECT_FALSE(button->buttonMode());
  pointer("oidu");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentFrame(), 1);
  button->setEnabled(true);
  // The leading "o" takes the pointer off the button, so that "i" is a fresh roll-over.
  pointer("oidu");
  EXPECT_EQ(clicks, 1);
}

TEST_F(MovieButtonTest, WithoutHoverRollOversChangeNothingButAPressAndReleaseClicks) {
  button->set_hover(false);
  int overs = 0;
  button->roll_over_function = runtime::fn([&](const runtime::Value&) { ++overs; });
  pointer("i");
  EXPECT_EQ(button->currentFrame(), 1);
  EXPECT_FALSE(button->inside());
  pointer("o");
  // The roll-over was refused, so the button was never inside and leaving it isn't counted.
  EXPECT_EQ(button->rollOutCounter(), 0u);
  pointer("idu");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(overs, 0);
}

TEST_F(MovieButtonTest, RollOutWherePressedCountsAsAClick) {
  pointer("id");
  // A cover arrives over the still pointer: the button rolls out at the very place of the press.
  auto cover = game_engine::testing::paintedClip("cover", 1024, 768);
  stage->addChild(cover);
  // The pointer hasn't moved, so the stage is told to look again at what lies under it. The
  // roll-out then happens at (120, 120), where the press was, and clicks without a release; in
  // "ido" it happens at (10, 10) and doesn't.
  stage->refreshPointer();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->currentFrame(), 1);
}

TEST_F(MovieButtonTest, RollFunctionsAndCallbacksGetTheEventAndHoverSoundFollows) {
  std::vector<std::string> log;
  button->roll_over_function = runtime::fn([&](const runtime::Value& e) { log.push_back("over:" + e.as<runtime::Event>()->type()); });
  button->roll_out_function = runtime::fn([&](const runtime::Value&) { log.push_back("out"); });
  button->addCB(MovieButton::CB_TYPE_ROLL_OVER, runtime::fn([&](const runtime::Value&) { log.push_back("cb-over"); }));
  // Fetched before the roll-over, so the button must play this registered sound itself, not a
  // copy.
  auto hover = sound::SoundManager::singleton().getSound("Hover");
  pointer("i");
  EXPECT_TRUE(hover->playing());
  pointer("o");
  EXPECT_FALSE(hover->playing());
  // The assigned function runs before the added callback.
  EXPECT_EQ(log, (std::vector<std::string>{"over:rollOver", "cb-over", "out"}));
  button->removeRollOverFunction();
  button->removeRollOutFunction();
  pointer("io");
  EXPECT_EQ(log.size(), 4u);  // only the callback again
}

TEST_F(MovieButtonTest, UnregisteredHoverSoundIsRefusedWithAWarning) {
  runtime::Console::startCapture();
  button->hover_sound("Boom");
  runtime::Console::stopCapture();
  EXPECT_EQ(button->hover_sound(), "Hover");
  ASSERT_FALSE(runtime::Console::lines().empty());
  EXPECT_EQ(runtime::Console::lines().back(),
            "[MovieButton] Warning: Attempted to set unregistered sound Boom as hover sound");
}

// The fixture isn't used because its SetUp creates the button before a test can place the pointer.
TEST(MovieButtonCreation, CreatedUnderThePointerStartsInTheHoverState) {
  game_engine::testing::registerButtonSounds();
  auto stage = runtime::Stage::create();
  stage->pointerMove(120, 120);
  auto button = runtime::make<TestMovieButton>();
  button->setPosition(100, 100);
  stage->addChild(button);
  // Being added to the stage isn't enough; the hover state appears with the tick that creates the
  // button.
  EXPECT_EQ(button->currentFrame(), 1);
  stage->tick();
  EXPECT_EQ(button->currentFrame(), 2);
  EXPECT_TRUE(button->inside());
  EXPECT_FALSE(button->aware());  // no per-frame work once created
}

}  // namespace
}  // namespace game_engine::buttons
