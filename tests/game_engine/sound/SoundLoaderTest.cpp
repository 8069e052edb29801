/*
 * Checks that a sound list registers its entries with the sound manager when the frame loop
 * creates the loader, and that classes not meant for direct creation report an error. The list
 * holds pairs of sound and volume, mixed with entries that must be skipped. Registered effects and
 * music tracks are then looked up in the SoundManager singleton, which the tests share.
 */
#include "game_engine/sound/SoundLoader.h"

#include <gtest/gtest.h>

#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/sound/SoundTestSupport.h"
#include "runtime/display/Stage.h"

namespace game_engine::sound {

// A loader like this game's own list, with entries that are not sounds among them.
class TestSoundList : public SoundLoader {
  RT_OBJECT(TestSoundList, SoundLoader)
  void construct() override {
    SoundLoader::construct();
    // Click stands last on purpose of the check: it is registered only if the loop goes on past
    // the malformed entries. The text inside a pair and the bare 7 cover both ways of not being a
    // sound entry.
    list = {runtime::Value::array({testing::librarySound("PutItemDressup", 400), 1}),
            runtime::Value::array({runtime::Value("not a sound"), 0.5}),
            runtime::Value(7),
            runtime::Value::array({testing::librarySound("Music", 2000), 0.6}),
            runtime::Value::array({testing::librarySound("MusicBox", 500), runtime::Value("loud")}),
            runtime::Value::array({testing::librarySound("Click", 300), 0.2})};
  }
};
RT_REGISTER(TestSoundList, "tests.sound")

namespace {

class SoundLoaderTest : public game_engine::sound::testing::SoundRegistryFixture {};

TEST_F(SoundLoaderTest, CreationRegistersTheListSkippingEntriesThatAreNoSounds) {
  auto stage = runtime::Stage::create();
  auto loader = runtime::make<TestSoundList>();
  stage->addChild(loader);
  auto& manager = SoundManager::singleton();
  EXPECT_FALSE(manager.isRegistered("Click"));  // not before creation
  // Being made and added to the stage registers nothing; this first tick creates the loader and
  // with it the registrations.
  stage->tick();
  EXPECT_TRUE(manager.isRegistered("PutItemDressup"));
  ASSERT_TRUE(manager.isRegistered("Click"));
  EXPECT_NEAR(manager.getSound("Click")->volume(), 0.2, 1e-9);
  // The track named "Music" becomes the current one and starts at once, without a call to
  // setMusic().
  EXPECT_EQ(manager.music(), "Music");
  EXPECT_TRUE(manager.getMusic("Music")->playing());
  EXPECT_NEAR(manager.getMusic("Music")->volume(), 0.6, 1e-9);
  ASSERT_NE(manager.getMusic("MusicBox"), nullptr);  // a track by its name, not the current one
  EXPECT_FALSE(manager.isRegistered("MusicBox"));
  EXPECT_FALSE(manager.getMusic("MusicBox")->playing());
  EXPECT_EQ(manager.getMusic("MusicBox")->volume(), 1);  // a text is no volume
  EXPECT_TRUE(exit_requests.empty());
}

TEST_F(SoundLoaderTest, TheLoaderItselfIsAbstract) {
  // The error is reported from construction itself, so the returned object is not needed.
  runtime::make<SoundLoader>();
  ASSERT_GE(lines().size(), 2u);
  EXPECT_EQ(lines()[0],
            R"(>>> Error [Type: Internal] [Code: 1] Class "game_engine.sound::SoundLoader" is abstract and thus cannot be directly instantiated.)");
  EXPECT_EQ(lines()[1], "Forced program termination.");
  EXPECT_EQ(exit_requests.size(), 1u);
}

TEST_F(SoundLoaderTest, ASecondSoundManagerIsASingletonError) {
  // Makes sure that the one instance exists, so the direct make below is a second one.
  SoundManager::singleton();
  runtime::make<SoundManager>();
  ASSERT_FALSE(lines().empty());
  EXPECT_EQ(lines()[0],
            R"(>>> Error [Type: Internal] [Code: 2] Class "game_engine.sound::SoundManager" implements singleton and thus cannot be directly instantiated.)");
  EXPECT_EQ(exit_requests.size(), 1u);
}

}  // namespace
}  // namespace game_engine::sound
