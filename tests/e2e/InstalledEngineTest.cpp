#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/host/ProgramRun.h"

// The engine installed with `cmake --install` builds a game of its own outside this project
// (tests/fixtures/outside_game, the tutorial's "A game with its own code"): find_package, one C++
// class, dressup_add_game; the program finds its content beside itself and runs the class.

namespace {

namespace fs = std::filesystem;
using test_support::ProgramRun;

const fs::path kOutsideGame = fs::path(TEST_FIXTURES_DIR) / "outside_game";

std::string quoted(const std::string& s) { return "'" + s + "'"; }

const nlohmann::json* findNamed(const nlohmann::json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (const auto& child : node["children"]) {
    if (const auto* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

TEST(InstalledEngine, BuildsAGameWithItsOwnClassOutsideTheProject) {
  fs::path work = fs::path(testing::TempDir()) / ("installed_engine_" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path prefix = work / "prefix", build = work / "build";

  ProgramRun installed = test_support::runCommand("cmake --install " + quoted(BUILD_DIR) + " --prefix " + quoted(prefix.string()));
  ASSERT_EQ(installed.status, 0) << installed.output;
  EXPECT_TRUE(fs::exists(prefix / "include/dressup/game_engine/entity/Entity.h"));
  EXPECT_TRUE(fs::exists(prefix / "lib/cmake/DressupEngine/DressupEngineConfig.cmake"));
  // The installed program makes new games from its installed templates.
  ProgramRun made = test_support::runCommand("cd / && " + quoted((prefix / "bin/dressup").string()) + " new " +
                                             quoted((work / "fresh").string()) + " --template simple");
  EXPECT_EQ(made.status, 0) << made.output;
  EXPECT_TRUE(fs::exists(work / "fresh/library.json")) << made.output;

  // The same compiler and flags as this build (a sanitized engine needs its sanitizers).
  ProgramRun configured = test_support::runCommand(
      "cmake -S " + quoted(kOutsideGame.string()) + " -B " + quoted(build.string()) + " -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo" +
      " -DCMAKE_PREFIX_PATH=" + quoted(prefix.string()) + " -DCMAKE_CXX_COMPILER=" + quoted(BUILD_CXX_COMPILER) +
      " -DCMAKE_CXX_FLAGS=" + quoted(BUILD_CXX_FLAGS) + " -DCMAKE_EXE_LINKER_FLAGS=" + quoted(BUILD_EXE_LINKER_FLAGS));
  ASSERT_EQ(configured.status, 0) << configured.output;
  ProgramRun built = test_support::runCommand("cmake --build " + quoted(build.string()));
  ASSERT_EQ(built.status, 0) << built.output;
  ASSERT_TRUE(fs::exists(build / "content/library.json")) << "the content beside the program";

  // Moved away from its build, started elsewhere: it finds its content and its own class.
  fs::remove_all(prefix);
  ProgramRun checked = test_support::runCommand("cd / && " + quoted((build / "bakery").string()) + " --check-content " +
                                                quoted((build / "content").string()));
  EXPECT_EQ(checked.status, 0) << checked.output;
  ProgramRun played = test_support::runCommand("cd " + quoted(work.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                               quoted((build / "bakery").string()) + " --headless --script " +
                                               quoted((kOutsideGame / "bake.script").string()));
  ASSERT_EQ(played.status, 0) << played.output;
  EXPECT_NE(played.output.find("Oven: the cake is baked"), std::string::npos) << played.output;
  std::ifstream in(work / "out/baked.json");
  nlohmann::json dump = nlohmann::json::parse(in);
  const auto* raw = findNamed(dump, "cake_raw");
  const auto* baked = findNamed(dump, "cake_baked");
  ASSERT_TRUE(raw && baked);
  EXPECT_FALSE(raw->value("visible", true));
  EXPECT_TRUE(baked->value("visible", false)) << "the game's own class answered its button";
  fs::remove_all(work);
}

}  // namespace
