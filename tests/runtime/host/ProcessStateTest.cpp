/*
 * Changes one piece of process-wide state after another, calls ProcessState::reset() once, and
 * reads the pieces back through their own static accessors to find the starting values again. The
 * writes must all come before the reset and the checks after it, since that one call is all that
 * separates the old run from the new. A second test asks the reset registry for its names, to show
 * that packages outside the runtime have joined it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game_engine/global/Globals.h"
#include "game_engine/warnings/Messenger.h"
#include "runtime/content/Settings.h"
#include "runtime/content/SoundLibrary.h"
#include "runtime/host/LoaderInfo.h"
#include "runtime/host/ProcessState.h"
#include "runtime/platform/Clock.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/ProgramExit.h"
#include "runtime/render/FontAliases.h"
#include "runtime/services/Services.h"
#include "units/dressup/control/MainController.h"

using runtime::ProcessState;

// What one run leaves behind, in every piece the reset owns, is gone after the one reset.
TEST(ProcessState, OneResetPutsBackEveryPieceOfProcessWideState) {
  runtime::Console::setSink([](const std::string&) {});
  runtime::Console::startCapture();
  runtime::Console::print("left over");
  int exits = 0;
  // The handler refers to a local of this test, so it must not stay installed once the test
  // returns; the reset is what removes it.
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
  // Read before the override, so the later check compares with the real default and needs no font
  // name written here.
  const std::string default_font = runtime::FontAliases::resolve("VAG Rounded");
  runtime::FontAliases::set("VAG Rounded", "Old Sans");
  runtime::services::Services::current().urlOpener = nullptr;
  game_engine::global::Globals::addObject(runtime::Value(std::string("kept")), "OLD_KEY");
  game_engine::warnings::Messenger::first_message = false;
  units::dressup::control::MainController::shared().doll_creator = true;

  ProcessState::reset();

  EXPECT_FALSE(runtime::ProgramExit::requested());
  EXPECT_TRUE(runtime::Clock::isVirtual());
  EXPECT_FALSE(runtime::Settings::current().has("WINDOW_TITLE"));
  EXPECT_EQ(runtime::SoundLibrary::current().find("Boom"), nullptr);
  EXPECT_EQ(runtime::LoaderInfo::url(), "");
  EXPECT_EQ(runtime::LoaderInfo::bytesTotal(), 0u);
  EXPECT_EQ(runtime::FontAliases::resolve("VAG Rounded"), default_font);
  EXPECT_NE(runtime::services::Services::current().urlOpener, nullptr) << "the headless services are back";
  EXPECT_TRUE(game_engine::global::Globals::getObject("OLD_KEY").isUndefined());
  EXPECT_TRUE(game_engine::warnings::Messenger::first_message);
  EXPECT_FALSE(units::dressup::control::MainController::shared().doll_creator);
  // The request before the reset took the count from 0 to 1; a 2 would mean the reset had called
  // the handler again.
  EXPECT_EQ(exits, 1) << "the handler of the old run is gone with it";
}

TEST(ProcessState, EveryPackageWithStateHasAddedItsReset) {
  // The lookup is by exact text, so renaming a registered reset means changing the list below too.
  auto names = ProcessState::resetNames();
  for (const char* name : {"game_engine.main::EngineState", "units.dressup.control::DressupState"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}
