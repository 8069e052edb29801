/*
 * Runs sequences of addObject calls against the Globals registry and checks which object a name
 * holds afterwards. A table covers the write-once, overwrite, lock and reserved-name rules, and
 * the tests after it cover the typed readers. The registry is static state shared by all of this,
 * so the fixture resets it around each test and the table loop resets it again for each case.
 */
#include <gtest/gtest.h>

#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/info/PlatformInfo.h"
#include "game_engine/log/Logger.h"
#include "game_engine/global/StartupFixture.h"
#include "runtime/core/Array.h"

using game_engine::global::Globals;
using game_engine::info::GameInfo;
using game_engine::info::PlatformInfo;
using runtime::Value;

namespace {

class GlobalsTest : public tests::startup::StartupFixture {};

// One addObject call; stored is the result the call should return, not an argument to it.
struct Write {
  Value object;
  std::string name;
  bool overwrite = false;
  bool lock = false;
  bool stored;
};

// The writes run in order on one registry, and key is read once after the last of them.
struct RegistryCase {
  const char* what;
  std::vector<Write> writes;
  std::string key;
  // Index of the write whose object the key holds at the end; -1: nothing.
  int holds;
};

// Each call makes a new Array, so strictEquals can tell a from b and show which write won.
Value obj() { return Value(runtime::make<runtime::Array>()); }

TEST_F(GlobalsTest, WriteOnceAndLockRules) {
  const Value a = obj(), b = obj();
  const Value game = Value(runtime::make<GameInfo>()), platform = Value(runtime::make<PlatformInfo>());
  // Presence does not depend on truthiness: after a stored false or 0 a plain second write returns
  // false, but after a stored null it returns true and the key holds b, index 1. In the last row
  // the refused write asked for a lock, yet the next plain write succeeds, so a refusal leaves
  // neither object nor lock behind.
  const std::vector<RegistryCase> cases = {
      {"a free name takes any object", {{a, "K", false, false, true}}, "K", 0},
      {"a second write without overwrite is refused", {{a, "K", false, false, true}, {b, "K", false, false, false}}, "K", 0},
      {"overwrite replaces an unlocked name", {{a, "K", false, false, true}, {b, "K", true, false, true}}, "K", 1},
      {"a locked name refuses even with overwrite", {{a, "K", false, true, true}, {b, "K", true, false, false}}, "K", 0},
      {"a locked name refuses a lock again", {{a, "K", false, true, true}, {b, "K", true, true, false}}, "K", 0},
      {"a stored false counts as present", {{Value(false), "K", false, false, true}, {b, "K", false, false, false}}, "K", 0},
      {"a stored false gives way to overwrite", {{Value(false), "K", false, false, true}, {b, "K", true, false, true}}, "K", 1},
      {"a stored 0 counts as present", {{Value(0), "K", false, false, true}, {b, "K", false, false, false}}, "K", 0},
      {"a stored null counts as empty", {{Value::null(), "K", false, false, true}, {b, "K", false, false, true}}, "K", 1},
      {"GAME_INFO refuses a PlatformInfo", {{platform, Globals::GAME_INFO, false, false, false}}, Globals::GAME_INFO, -1},
      {"GAME_INFO refuses any other object", {{a, Globals::GAME_INFO, true, true, false}}, Globals::GAME_INFO, -1},
      {"GAME_INFO takes a GameInfo", {{game, Globals::GAME_INFO, false, true, true}}, Globals::GAME_INFO, 0},
      {"PLATFORM_INFO refuses a GameInfo", {{game, Globals::PLATFORM_INFO, false, false, false}}, Globals::PLATFORM_INFO, -1},
      {"PLATFORM_INFO takes a PlatformInfo", {{platform, Globals::PLATFORM_INFO, false, false, true}}, Globals::PLATFORM_INFO, 0},
      {"a refused reserved write does not lock the name",
       {{a, Globals::GAME_INFO, false, true, false}, {game, Globals::GAME_INFO, false, false, true}}, Globals::GAME_INFO, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Many rows use the name K and some lock it, so the reset must clear locks as well as objects.
    Globals::reset();
    for (std::size_t i = 0; i < c.writes.size(); ++i) {
      const Write& w = c.writes[i];
      EXPECT_EQ(Globals::addObject(w.object, w.name, w.overwrite, w.lock), w.stored) << "write " << i;
    }
    Value held = Globals::getObject(c.key);
    // The negative value is handled first because it must not be used as an index into writes.
    if (c.holds < 0) EXPECT_TRUE(held.isUndefined());
    else EXPECT_TRUE(held.strictEquals(c.writes[c.holds].object));
  }
  EXPECT_TRUE(lines().empty()) << "the registry never prints";
}

TEST_F(GlobalsTest, TypedReadersGiveTheRecordsOrNull) {
  EXPECT_EQ(Globals::getInfo(), nullptr);
  EXPECT_EQ(Globals::getPlatform(), nullptr);
  EXPECT_EQ(Globals::getLogger(), nullptr);
  auto game = runtime::make<GameInfo>();
  auto platform = runtime::make<PlatformInfo>();
  auto logger = runtime::make<game_engine::log::Logger>("g", "http://x/", "http://y/");
  // The fourth argument locks the name; a lock stops later writes but not the typed reads below.
  ASSERT_TRUE(Globals::addObject(Value(game), Globals::GAME_INFO, false, true));
  ASSERT_TRUE(Globals::addObject(Value(platform), Globals::PLATFORM_INFO, false, true));
  ASSERT_TRUE(Globals::addObject(Value(logger), Globals::LOGGER, false, true));
  EXPECT_EQ(Globals::getInfo(), game);
  EXPECT_EQ(Globals::getPlatform(), platform);
  EXPECT_EQ(Globals::getLogger(), logger);
  EXPECT_TRUE(Globals::isLocked(Globals::LOGGER));
}

TEST_F(GlobalsTest, ALoggerKeyHoldingSomethingElseReadsAsNoLogger) {
  // This name accepts a plain string, unlike the two reserved info names, so the type check falls
  // to getLogger, which answers null.
  ASSERT_TRUE(Globals::addObject(Value("not a logger"), Globals::LOGGER));
  EXPECT_EQ(Globals::getLogger(), nullptr);
}

}  // namespace
