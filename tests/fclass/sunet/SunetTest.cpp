#include "fclass/sunet/Sunet.h"

#include <gtest/gtest.h>

#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/sound/SoundTestSupport.h"
#include "runtime/display/Stage.h"

namespace fclass::sunet {
namespace {

using game_engine::sound::SoundManager;

class SunetTest : public game_engine::sound::testing::SoundRegistryFixture {};

TEST_F(SunetTest, CreationRegistersTheGameSoundsAndStartsTheMusic) {
  game_engine::sound::testing::librarySound("PutItemDressup", 400);
  game_engine::sound::testing::librarySound("Music", 2000);
  game_engine::sound::testing::librarySound("Click", 300);
  auto stage = runtime::Stage::create();
  stage->addChild(runtime::make<Sunet>());
  auto& manager = SoundManager::singleton();
  EXPECT_EQ(manager.music(), "");  // nothing before creation
  stage->tick();
  ASSERT_TRUE(manager.isRegistered("PutItemDressup"));
  EXPECT_NEAR(manager.getSound("PutItemDressup")->volume(), 1, 1e-9);
  ASSERT_TRUE(manager.isRegistered("Click"));
  EXPECT_NEAR(manager.getSound("Click")->volume(), 0.2, 1e-9);
  EXPECT_FALSE(manager.isRegistered("Music"));  // a track, not an effect
  EXPECT_EQ(manager.music(), "Music");
  ASSERT_NE(manager.getMusic("Music"), nullptr);
  EXPECT_TRUE(manager.getMusic("Music")->playing());
  EXPECT_NEAR(manager.getMusic("Music")->volume(), 0.6, 1e-9);
  EXPECT_TRUE(exit_requests.empty());
}

TEST_F(SunetTest, ASoundTheContentLacksIsLeftOutAndTheOthersStillRegister) {
  // No "PutItemDressup" symbol in a fresh name: the entry is skipped, as the loader skips any
  // entry that is no sound. The class registry is process-wide, so use the list's own names
  // only where they are defined.
  ASSERT_EQ(Sunet::entries().size(), 3u);
  EXPECT_EQ(Sunet::entries()[0].sound, "PutItemDressup");
  game_engine::sound::testing::librarySound("Click", 300);
  auto stage = runtime::Stage::create();
  auto loader = runtime::make<Sunet>();
  stage->addChild(loader);
  stage->tick();
  EXPECT_TRUE(SoundManager::singleton().isRegistered("Click"));
  EXPECT_EQ(loader->list.size(), 3u);
  EXPECT_TRUE(exit_requests.empty());
}

}  // namespace
}  // namespace fclass::sunet
