/*
 * Leaves traces in many pieces of state while one Player is alive, destroys it, and checks that a
 * second Player finds none of them. No reset is called by hand: the end of the first player and
 * the start of the second must be enough. The state is reached through static calls that name no
 * player, so the writes belong inside the first player's block and the checks after the second has
 * been made.
 */
#include <gtest/gtest.h>

#include "game_engine/global/Globals.h"
#include "game_engine/warnings/Messenger.h"
#include "runtime/content/ArrivingContent.h"
#include "runtime/content/Settings.h"
#include "runtime/content/SoundLibrary.h"
#include "runtime/core/Player.h"
#include "runtime/host/LoaderInfo.h"
#include "runtime/platform/Clock.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/Cursor.h"
#include "runtime/platform/PlayerWork.h"
#include "runtime/platform/ProgramExit.h"
#include "runtime/render/FontAliases.h"
#include "runtime/services/Services.h"
#include "units/dressup/control/MainController.h"

using runtime::Player;

// What one run leaves behind, in every piece of state a run owns, does not reach the next run.
TEST(RunState, ANewRunStartsFromAFreshWorld) {
  // Both live outside the block because they are still needed after the first player is gone: the
  // handler counts into one, and the other is compared with the second run's font.
  int exits = 0;
  std::string default_font;
  {
    Player first;
    runtime::Console::setSink([](const std::string&) {});
    runtime::Console::startCapture();
    runtime::Console::print("left over");
    runtime::ProgramExit::setHandler([&exits](int) { ++exits; });
    runtime::ProgramExit::request(3);
    runtime::Clock::useVirtualTime(false);
    runtime::Settings settings;
    settings.set("WINDOW_TITLE", runtime::Value(std::string("Old game")));
    runtime::Settings::install(settings);
    runtime::SoundLibrary sounds;
    sounds.add({"Boom", "/old/boom.wav"});
    runtime::SoundLibrary::install(sounds);
    runtime::LoaderInfo::setUrl("https://old.example/game/");
    runtime::LoaderInfo::setBytes(5, 10);
    // The file is never announced as arrived, so the mark is still set when the first run ends.
    runtime::ArrivingContent::expect({"art/late.svg"});
    default_font = runtime::FontAliases::resolve("VAG Rounded");
    runtime::FontAliases::set("VAG Rounded", "Old Sans");
    runtime::Cursor::set(runtime::Cursor::Kind::Hand);
    runtime::PlayerWork::setAtStake("name", true);
    runtime::services::Services::current().urlOpener = nullptr;
    units::dressup::control::MainController::shared().doll_creator = true;
    game_engine::global::Globals::addObject(runtime::Value(std::string("kept")), "OLD_KEY");
    game_engine::warnings::Messenger::show("a first message");
  }
  // Made only after the block has closed, so the two players never exist at the same time.
  Player second;
  // The line captured in the first run must not show up in the second player's console.
  EXPECT_TRUE(runtime::Console::lines().empty());
  EXPECT_FALSE(runtime::ProgramExit::requested());
  EXPECT_TRUE(runtime::Clock::isVirtual());
  EXPECT_FALSE(runtime::Settings::current().has("WINDOW_TITLE"));
  EXPECT_EQ(runtime::SoundLibrary::current().find("Boom"), nullptr);
  EXPECT_EQ(runtime::LoaderInfo::url(), "");
  EXPECT_EQ(runtime::LoaderInfo::bytesTotal(), 0u);
  EXPECT_FALSE(runtime::ArrivingContent::isArriving("art/late.svg"));
  EXPECT_EQ(runtime::FontAliases::resolve("VAG Rounded"), default_font);
  EXPECT_EQ(runtime::Cursor::current(), runtime::Cursor::Kind::Auto);
  // Asked without a key, so the "name" entry set in the first run would be enough to make it true.
  EXPECT_FALSE(runtime::PlayerWork::atStake());
  EXPECT_NE(runtime::services::Services::current().urlOpener, nullptr) << "the headless services";
  EXPECT_FALSE(units::dressup::control::MainController::shared().doll_creator);
  EXPECT_TRUE(game_engine::global::Globals::getObject("OLD_KEY").isUndefined());
  EXPECT_TRUE(game_engine::warnings::Messenger::first_message());
  // The count went from 0 to 1 at the request in the first run; a 2 would mean that changing
  // players had called the handler again.
  EXPECT_EQ(exits, 1) << "the handler of the old run is gone with it";
}
