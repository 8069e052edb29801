/*
 * Checks how buttons run their click functions, handle the one-time flag and learn their zone, and
 * how the static BaseButton helpers reach buttons by name or by class. The fixture puts a zone
 * named "titlescreen" on a stage; placeButton adds buttons to that zone, and clickAt sends pointer
 * input through the stage. A button reacts to clicks only after a tick has created it, so tests
 * that count clicks tick first. Flags can be set and read without a tick.
 */
#include "game_engine/buttons/BaseButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_engine/sound/SoundManager.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/platform/Console.h"
#include "game_engine/buttons/ButtonFixtures.h"

namespace game_engine::buttons {
namespace {

using game_engine::testing::TestBaseButton;
using game_engine::testing::TestMovieButton;
using game_engine::testing::TestZone;

class BaseButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sounds are registered before a button exists, because a button refuses a click sound
    // that the manager does not know.
    game_engine::testing::registerButtonSounds();
    stage = runtime::Stage::create();
    zone = runtime::make<TestZone>();
    zone->setZone("titlescreen");
    stage->addChild(zone);
  }

  // The button is only added here, and its creation waits for the next tick, so a test can still
  // configure it. With the default position, a click at (120, 120) falls 20 inside its origin on
  // both axes.
  template <class B>
  std::shared_ptr<B> placeButton(const std::string& name, double x = 100, double y = 100) {
    auto b = runtime::make<B>();
    b->setName(name);
    b->setPosition(x, y);
    zone->addChild(b);
    return b;
  }
  void clickAt(double x, double y) {
    // Press and release take no coordinates, so the move has to come first to set where they land.
    stage->pointerMove(x, y);
    stage->pointerDown();
    stage->pointerUp();
  }

  runtime::StagePtr stage;
  std::shared_ptr<TestZone> zone;
};

TEST_F(BaseButtonTest, ClickSoundComesFirstAndEachFunctionIsAttachedOnce) {
  auto button = placeButton<TestBaseButton>("play_button");
  std::vector<std::string> log;
  auto click = sound::SoundManager::singleton().getSound("Click");
  // Asking playing() inside the handler turns the order into text: the longer entry is logged only
  // if the sound had started before the handler ran.
  auto first = runtime::fn([&](const runtime::Value&) { log.push_back(click->playing() ? "first after sound" : "first"); });
  auto second = runtime::fn([&](const runtime::Value&) { log.push_back("second"); });
  button->click_function(first);
  // The same function object is passed again, and the log must still hold two entries after three
  // calls.
  button->click_function(first);
  button->click_function(second);
  stage->tick();
  clickAt(120, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"first after sound", "second"}));
}

TEST_F(BaseButtonTest, CreationLearnsTheZoneAndAttachesTheReleaseListener) {
  auto button = placeButton<TestBaseButton>("play_button");
  int clicks = 0;
  button->click_function(runtime::fn([&](const runtime::Value&) { ++clicks; }));
  clickAt(120, 120);  // not created yet: no release listener
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button->zone().isNull());
  stage->tick();
  EXPECT_EQ(button->zone().toString(), "titlescreen");
  EXPECT_TRUE(button->buttonMode());
  EXPECT_FALSE(button->mouseChildren());
  clickAt(120, 120);
  EXPECT_EQ(clicks, 1);
}

// The button sits in two nested zones. "inner" is nearer, but the name it ends up with is that of
// the outer zone.
TEST_F(BaseButtonTest, TheOutermostZoneIsTheLastAnswer) {
  auto inner = runtime::make<TestZone>();
  inner->setZone("inner");
  zone->addChild(inner);
  auto button = runtime::make<TestBaseButton>();
  inner->addChild(button);
  stage->tick();
  EXPECT_EQ(button->zone().toString(), "titlescreen");
}

TEST_F(BaseButtonTest, OneTimePlainButtonDisablesItselfAtItsFirstClick) {
  auto button = placeButton<TestBaseButton>("back_button");
  int clicks = 0;
  button->click_function(runtime::fn([&](const runtime::Value&) { ++clicks; }));
  button->one_time(true);
  stage->tick();
  // The first click still runs the function and then switches the button off, so the second one
  // adds nothing and the count stays at 1.
  clickAt(120, 120);
  clickAt(120, 120);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->enabled());
  EXPECT_FALSE(button->mouseEnabled());
}

// A child must have the exact name and also be a button. The one-time flag serves as the visible
// sign that a call reached the button, since attaching a function shows nothing until a click.
TEST_F(BaseButtonTest, NameClickFindsTheExactChildAndSkipsWhatIsNoButton) {
  auto next = placeButton<TestMovieButton>("next_button");
  auto clip = game_engine::testing::paintedClip("credits_button");
  zone->addChild(clip);
  int clicks = 0;
  auto f = runtime::fn([&](const runtime::Value&) { ++clicks; });
  BaseButton::setButtonNameClick(*zone, "next", f, true);  // a part, not the name: nothing
  EXPECT_FALSE(next->one_time());
  BaseButton::setButtonNameClick(*zone, "credits_button", f, true);  // not a button: nothing
  BaseButton::setButtonNameClick(*zone, "missing_button", f, true);  // absent: nothing
  BaseButton::setButtonNameClick(*zone, "next_button", f, true);
  EXPECT_TRUE(next->one_time());
  BaseButton::removeButtonNameClick(*zone, "next_button");
  EXPECT_FALSE(next->one_time());
  stage->tick();
  clickAt(120, 120);
  clickAt(120, 120);
  EXPECT_EQ(clicks, 2);  // the handler stayed, the one-time flag went
}

TEST_F(BaseButtonTest, MultipleNameClickAndTypeClickReachEveryMatchingButton) {
  auto a = placeButton<TestMovieButton>("thumb_1", 0, 0);
  auto b = placeButton<TestBaseButton>("thumb_2", 200, 0);
  auto c = placeButton<TestBaseButton>("other_3", 400, 0);
  zone->addChild(game_engine::testing::paintedClip("thumb_3"));
  auto f = runtime::fn([](const runtime::Value&) {});
  // The last argument switches to matching by part of the name: "thumb" reaches thumb_1 and
  // thumb_2 but not other_3, and thumb_3 is passed over as a plain clip.
  BaseButton::setButtonNameClick(*zone, "thumb", f, true, true);
  EXPECT_TRUE(a->one_time());
  EXPECT_TRUE(b->one_time());
  EXPECT_FALSE(c->one_time());
  BaseButton::removeButtonNameClick(*zone, "thumb", true);
  EXPECT_FALSE(a->one_time());
  EXPECT_FALSE(b->one_time());
  // The flags set by name were cleared above, so whatever is set now comes from this call. It
  // picks by class: the two TestBaseButtons get the flag, and the TestMovieButton does not.
  BaseButton::setButtonTypeClick(*zone, TestBaseButton::classInfo(), f, true);
  EXPECT_FALSE(a->one_time());
  EXPECT_TRUE(b->one_time());
  EXPECT_TRUE(c->one_time());
}

// The name is split at its underscores and indexed from 0, so "item_12_1" gives "item", "12" and
// "1". Index 5 lies past the end and gives no value instead of an empty text.
TEST_F(BaseButtonTest, NamePartFromEventReadsTheTargetsName) {
  auto item = game_engine::testing::paintedClip("item_12_1");
  zone->addChild(item);
  std::vector<std::optional<std::string>> parts;
  item->addEventListener(runtime::MouseEvent::CLICK, runtime::fn([&](const runtime::Value& e) {
                           auto event = e.as<runtime::Event>();
                           parts = {BaseButton::getNamePartFromEvent(*event, 0), BaseButton::getNamePartFromEvent(*event, 1),
                                    BaseButton::getNamePartFromEvent(*event, 2), BaseButton::getNamePartFromEvent(*event, 5)};
                         }));
  // The event is sent straight to the clip, so this test needs neither pointer input nor a tick.
  item->dispatchEvent(std::make_shared<runtime::MouseEvent>(runtime::MouseEvent::CLICK));
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0], "item");
  EXPECT_EQ(parts[1], "12");
  EXPECT_EQ(parts[2], "1");
  EXPECT_EQ(parts[3], std::nullopt);
  // Starts with a value so that finding none at the end proves the listener ran and overwrote it.
  std::optional<std::string> from_stage = "x";
  stage->addEventListener("probe", runtime::fn([&](const runtime::Value& e) {
                            from_stage = BaseButton::getNamePartFromEvent(*e.as<runtime::Event>(), 0);
                          }));
  stage->dispatchEvent(std::make_shared<runtime::Event>("probe"));
  EXPECT_EQ(from_stage, std::nullopt);  // the stage is no clip
}

TEST_F(BaseButtonTest, UnregisteredClickSoundIsRefusedWithAWarning) {
  auto button = placeButton<TestBaseButton>("b");
  // Capture covers just the two calls. "Hover" is set after "Boom", yet the last captured line is
  // still the warning about "Boom", so accepting a registered sound prints nothing after it.
  runtime::Console::startCapture();
  button->click_sound("Boom");
  button->click_sound("Hover");
  runtime::Console::stopCapture();
  EXPECT_EQ(button->click_sound(), "Hover");
  ASSERT_FALSE(runtime::Console::lines().empty());
  EXPECT_EQ(runtime::Console::lines().back(),
            "[BaseButton] Warning: Attempted to set unregistered sound Boom as click sound");
}

}  // namespace
}  // namespace game_engine::buttons
