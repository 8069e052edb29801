/*
 * Clicks the engine's buttons through a real stage. A test places a screen symbol, ticks the
 * stage, sends pointer input at stage coordinates and then reads what came out: events recorded by
 * the game, the state of the sound manager, stored preferences, opened links or log posts. The
 * screen symbols are function-local statics shared by the tests that place them, while each
 * placement gives a screen of its own. The sound manager is one object for the whole process, so
 * the fixture turns its two switches back on after every test.
 */
#include "game_engine/buttons/SmartButton.h"

#include <gtest/gtest.h>

#include "game_engine/buttons/BackButton.h"
#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/buttons/CreditsButton.h"
#include "game_engine/buttons/LogoButton.h"
#include "game_engine/buttons/MusicButton.h"
#include "game_engine/buttons/NextButton.h"
#include "game_engine/buttons/ReplayButton.h"
#include "game_engine/buttons/SoundsButton.h"
#include "game_engine/buttons/Thumb.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/sound/SoundTestSupport.h"
#include "game_engine/units/Credits.h"
#include "game_engine/units/LinkFixture.h"
#include "game_engine/units/TitleScreen.h"
#include "game_engine/units/UnitFixtures.h"
#include "runtime/services/Services.h"

namespace game_engine::buttons {
namespace {

using events::GameEvent;
using events::GameEventUnitDoneParameter;
using game_engine::testing::buttonSymbol;
using game_engine::testing::Placed;
using game_engine::testing::placeScreen;
using game_engine::testing::scene;
using game_engine::testing::symbol;

// The move has to come first: down and up carry no coordinates, so they act wherever the pointer
// was last put.
void clickOn(runtime::Stage& stage, double x, double y) {
  stage.pointerMove(x, y);
  stage.pointerDown();
  stage.pointerUp();
}

// A title screen holding smart buttons under names of no meaning to it.
const runtime::Class& smartTitle() {
  // The buttons stand 200 apart, so at y = 20 a click at x = 20, 220, 420 or 620 picks exactly one
  // of them. Moving a placement means changing the x values in the tests as well.
  static const runtime::Class& c = symbol<units::TitleScreen>(
      "tests.smart::Title", scene({Placed{&buttonSymbol<NextButton>("Next"), "go", 0, 0},
                                   Placed{&buttonSymbol<BackButton>("Back"), "return", 200, 0},
                                   Placed{&buttonSymbol<CreditsButton>("Credits"), "who", 400, 0},
                                   Placed{&buttonSymbol<ReplayButton>("Replay"), "again", 600, 0}}));
  return c;
}

// The same NextButton as in smartTitle(), but on a Credits screen, where the tests expect it to
// find no handler.
const runtime::Class& creditsWithNext() {
  static const runtime::Class& c =
      symbol<units::Credits>("tests.smart::Credits", scene({Placed{&buttonSymbol<NextButton>("Next"), "next_button", 0, 0}}));
  return c;
}

class SmartButtonTest : public tests::error::ConsoleAndExitFixture {
 protected:
  // The base fixture goes first here and last in TearDown, so its console and exit recording is in
  // place around everything this class does.
  void SetUp() override {
    ConsoleAndExitFixture::SetUp();
    runtime::Clock::useVirtualTime(true);
    game_engine::testing::registerButtonSounds();
  }
  // Tests leave music or sounds off, and the singleton outlives them. Without this reset, a later
  // test expecting frame 1 or an audible click would depend on the order of the run.
  void TearDown() override {
    auto& manager = sound::SoundManager::singleton();
    manager.music_on(true);
    manager.sounds_on(true);
    ConsoleAndExitFixture::TearDown();
  }
};

// The button names (go, who, again) say nothing about their role, so a correct move can only come
// from the class of the button and the screen around it.
TEST_F(SmartButtonTest, HandlersComeFromTheEnclosingScreenByClass) {
  // One screen for each button: a screen asks for one move only.
  struct Case {
    const char* what;
    double x;
    std::string event, type;
  };
  // An empty type means that the event's parameter is not looked at, as for replay, where only the
  // event name counts. Each x is the button's placement plus 20.
  const std::vector<Case> cases = {
      {"next", 20, GameEvent::UNIT_DONE, GameEventUnitDoneParameter::TYPE_NEXT},
      {"credits", 420, GameEvent::UNIT_DONE, GameEventUnitDoneParameter::TYPE_CREDITS},
      {"replay", 620, GameEvent::UNIT_REPLAY, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh screen for each case, since a second click on a used one would not give a second
    // move. The next_frame of 4 given here is what the NEXT event must carry further down.
    auto g = placeScreen(smartTitle(), {{"transition_no", 3}, {"next_frame", 4}, {"through_LS", false}});
    g.stage->tick();
    // Stands for the end of the transition cover; the tests for move buttons call it between the
    // first tick and the click.
    g.game->coverGone();
    clickOn(*g.stage, c.x, 20);
    auto moves = g.game->of(c.event);
    ASSERT_EQ(moves.size(), 1u);
    if (!c.type.empty()) EXPECT_EQ(moves[0]->paramsAs<GameEventUnitDoneParameter>()->type, c.type);
    if (c.type == GameEventUnitDoneParameter::TYPE_NEXT)
      EXPECT_EQ(moves[0]->paramsAs<GameEventUnitDoneParameter>()->next_frame, 4u);
    // Checked in every case, not just for "next": the button's gameFrame() must be the very screen
    // object it was placed on, compared by address.
    auto next = std::dynamic_pointer_cast<SmartButton>(g.screen<units::TitleScreen>()->getChildByName("go"));
    EXPECT_EQ(next->gameFrame(), g.screen<units::TitleScreen>().get());
  }
}

// The first click sends the BACK move and leaves the button disabled, so the second one, at the
// same spot, adds no event. Both facts are checked, because a single event alone would not show
// that the button itself was switched off.
TEST_F(SmartButtonTest, BackButtonClickedTwiceMovesOnce) {
  auto g = placeScreen(smartTitle());
  g.stage->tick();
  g.game->coverGone();
  clickOn(*g.stage, 220, 20);
  clickOn(*g.stage, 220, 20);
  auto done = g.game->of(GameEvent::UNIT_DONE);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0]->paramsAs<GameEventUnitDoneParameter>()->type, GameEventUnitDoneParameter::TYPE_BACK);
  EXPECT_FALSE(std::dynamic_pointer_cast<BackButton>(g.screen<units::TitleScreen>()->getChildByName("return"))->enabled());
}

// With no handler the click must neither crash nor send UNIT_DONE, yet the button still plays its
// "Click" sound. The null handler is checked before the click, so a failure tells which half went
// wrong.
TEST_F(SmartButtonTest, NextButtonOutsideAUnitGetsNoHandlerAndOnlySounds) {
  auto g = placeScreen(creditsWithNext());
  g.stage->tick();
  g.game->coverGone();
  auto next = std::dynamic_pointer_cast<SmartButton>(g.screen<units::Credits>()->getChildByName("next_button"));
  EXPECT_EQ(next->handler(), nullptr);
  clickOn(*g.stage, 20, 20);
  EXPECT_TRUE(g.game->of(GameEvent::UNIT_DONE).empty());
  EXPECT_TRUE(sound::SoundManager::singleton().getSound("Click")->playing());
}

// The button sits in a plain Clip directly on the stage, so no game frame is found among its
// parents. The error names the parent's type and name, which is why the holder gets a name.
TEST_F(SmartButtonTest, OutsideAnyGameFrameItIsAFatalDesignError) {
  auto stage = runtime::Stage::create();
  auto holder = runtime::make<runtime::Clip>();
  holder->setName("holder");
  stage->addChild(holder);
  holder->addChild(runtime::make<NextButton>());
  stage->tick();
  // An assertion, not an expectation, since the next checks index the first two lines and would
  // read past the end of a shorter list.
  ASSERT_GE(lines().size(), 2u);
  EXPECT_EQ(lines()[0],
            ">>> Error [Type: Design] [Code: 107] Object of type game_engine.buttons::NextButton has an invalid "
            "location. Parent info [ type : runtime.display::Clip , name : holder ].");
  EXPECT_EQ(lines()[1], "Forced program termination.");
  // The exit is recorded by the fixture instead of being carried out, so the test can go on and
  // count it.
  EXPECT_EQ(exit_requests.size(), 1u);
}

// ---- the switches ----

const runtime::Class& switches() {
  // Both switches are made with 2 as the second argument, and the tests read their state from the
  // frame: 1 is on, 2 is off.
  static const runtime::Class& c = symbol<units::Credits>(
      "tests.smart::Switches", scene({Placed{&buttonSymbol<MusicButton>("Music", 2), "music", 0, 0},
                                      Placed{&buttonSymbol<SoundsButton>("Sounds", 2), "sounds", 200, 0}}));
  return c;
}

// Music is switched off before the screen is placed, so frame 2 at the first tick shows that the
// button takes its look from the manager and not from a default.
TEST_F(SmartButtonTest, MusicButtonCreatedWhileMusicIsOffShowsItAndSwitchesItBackOn) {
  auto& manager = sound::SoundManager::singleton();
  manager.addMusic(sound::testing::librarySound("Music", 2000), 0.6);
  manager.setMusic("Music");
  manager.music_on(false);
  auto g = placeScreen(switches());
  auto music = g.screen<units::Credits>()->getChildByName("music");
  auto button = std::dynamic_pointer_cast<MusicButton>(music);
  g.stage->tick();
  EXPECT_EQ(button->currentFrame(), 2);
  clickOn(*g.stage, 20, 20);
  EXPECT_EQ(button->currentFrame(), 1);
  EXPECT_TRUE(manager.music_on());
  // Switching on again must bring back the volume given to addMusic(), not full volume.
  EXPECT_NEAR(manager.getMusic("Music")->volume(), 0.6, 1e-9);
  clickOn(*g.stage, 20, 20);
  EXPECT_EQ(button->currentFrame(), 2);
  EXPECT_FALSE(manager.music_on());
  EXPECT_TRUE(manager.getMusic("Music")->playing());  // silent, not stopped
}

// The click that turns sounds off has already started its own sound. That sound must go on playing
// but muted, so the switch also reaches sounds that are under way.
TEST_F(SmartButtonTest, SoundsButtonMutesTheClickThatStartedIt) {
  auto& manager = sound::SoundManager::singleton();
  auto g = placeScreen(switches());
  auto button = std::dynamic_pointer_cast<SoundsButton>(g.screen<units::Credits>()->getChildByName("sounds"));
  g.stage->tick();
  EXPECT_EQ(button->currentFrame(), 1);
  clickOn(*g.stage, 220, 20);
  EXPECT_EQ(button->currentFrame(), 2);
  EXPECT_FALSE(manager.sounds_on());
  auto click = manager.getSound("Click");
  EXPECT_TRUE(click->playing());
  EXPECT_TRUE(click->mute());
  clickOn(*g.stage, 220, 20);
  EXPECT_TRUE(manager.sounds_on());
  // The same sound object, fetched before the second click, is heard again at volume 0.2, so
  // muting did not lose its level.
  EXPECT_NEAR(click->volume(), 0.2, 1e-9);
}

// Both switches show the same state on every screen, and the next run starts as they were left.
TEST_F(SmartButtonTest, SwitchesAreRememberedAndRestoredThroughThePreferenceStore) {
  // Runs in three steps: the clicks write the store, a second screen reads the manager, and
  // restoreSwitches() brings the manager back from the store.
  auto& manager = sound::SoundManager::singleton();
  auto& store = *runtime::services::Services::current().preferences;
  auto g = placeScreen(switches());
  g.stage->tick();
  clickOn(*g.stage, 20, 20);   // music off
  clickOn(*g.stage, 220, 20);  // sounds off
  EXPECT_EQ(store.get(sound::SoundManager::MUSIC_PREFERENCE), "false");
  EXPECT_EQ(store.get(sound::SoundManager::SOUNDS_PREFERENCE), "false");

  // Another screen with its own switches shows the same state.
  auto other = placeScreen(switches());
  other.stage->tick();
  EXPECT_EQ(std::dynamic_pointer_cast<MusicButton>(other.screen<units::Credits>()->getChildByName("music"))->currentFrame(), 2);
  EXPECT_EQ(std::dynamic_pointer_cast<SoundsButton>(other.screen<units::Credits>()->getChildByName("sounds"))->currentFrame(), 2);

  // A new run: the manager starts switched on until the stored choices are read.
  manager.music_on(true);
  // Setting the manager directly must not touch the store: the "false" written by the clicks is
  // still there for restoreSwitches() to read.
  manager.sounds_on(true);
  manager.restoreSwitches();
  EXPECT_FALSE(manager.music_on());
  EXPECT_FALSE(manager.sounds_on());
  store.set(sound::SoundManager::MUSIC_PREFERENCE, "true");
  // Sounds are off at this point, so this also shows that restoring can switch on as well as off.
  store.set(sound::SoundManager::SOUNDS_PREFERENCE, "something else");
  manager.restoreSwitches();
  EXPECT_TRUE(manager.music_on());
  EXPECT_TRUE(manager.sounds_on()) << "only a stored \"false\" switches off";
}

// ---- links ----

class SmartLinkTest : public game_engine::testing::LinkFixture {};

// The first thumb has no parameters and the second has a name and a location, which gives the two
// forms of link. The logo stands at 400, out of reach of the thumb clicks.
const runtime::Class& thumbs() {
  static const runtime::Class& c = symbol<units::TitleScreen>(
      "tests.smart::Thumbs",
      scene({Placed{&buttonSymbol<Thumb>("Thumb", 1), "thumb_a", 0, 0},
             Placed{&buttonSymbol<Thumb>("Thumb", 1), "thumb_b", 200, 0, {{"thumb_name", "dolls"}, {"location", "games/dolls"}}},
             Placed{&buttonSymbol<LogoButton>("Logo"), "portal", 400, 0}}));
  return c;
}

// The opener is made to fail because only a failed opening is logged. Without a name, the zone
// "titlescreen" fills the last part of utm_content, while the log keeps button_name empty rather
// than borrowing the zone.
TEST_F(SmartLinkTest, ThumbWithoutNameTagsItsLinkWithTheZoneAndLogsAnEmptyName) {
  auto g = placeScreen(thumbs());
  g.stage->tick();
  opener->succeed = false;
  clickOn(*g.stage, 20, 20);
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(opener->opened[0],
            "https://www.pipsel.com/?utm_campaign=DollDress&utm_source=games.example.org&utm_medium=game_referral"
            "&utm_content=simple|titlescreen");
  ASSERT_EQ(http->posts.size(), 1u);
  EXPECT_EQ(field(http->posts[0], "button_name"), "");
  EXPECT_EQ(field(http->posts[0], "game_zone"), "titlescreen");
}

TEST_F(SmartLinkTest, NamedThumbLeadsToItsLocationAndASuccessLogsNothing) {
  auto g = placeScreen(thumbs());
  g.stage->tick();
  clickOn(*g.stage, 220, 20);
  ASSERT_EQ(opener->opened.size(), 1u);
  // rfind with position 0 is a starts-with test: the location becomes the path, ahead of the
  // query.
  EXPECT_EQ(opener->opened[0].rfind("https://www.pipsel.com/games/dolls?utm_campaign=", 0), 0u) << opener->opened[0];
  EXPECT_NE(opener->opened[0].find("|dolls"), std::string::npos);
  EXPECT_TRUE(http->posts.empty());
}

// The logo puts its own name into the link, where an unnamed thumb puts the zone; the log entry
// still carries the zone of the screen in game_zone.
TEST_F(SmartLinkTest, LogoButtonOpensThePortalWithTheLogoZoneAndLogsAFailure) {
  auto g = placeScreen(thumbs());
  g.stage->tick();
  g.game->coverGone();
  opener->succeed = false;
  clickOn(*g.stage, 420, 20);
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_NE(opener->opened[0].find("|logo_button"), std::string::npos);
  ASSERT_EQ(http->posts.size(), 1u);
  EXPECT_EQ(field(http->posts[0], "button_name"), "logo_button");
  EXPECT_EQ(field(http->posts[0], "game_zone"), "titlescreen");
}

}  // namespace
}  // namespace game_engine::buttons
